#include "platform/session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tb::platform {

namespace {
#ifdef Q_OS_UNIX
int g_signalFds[2] = {-1, -1};

void onSignal(int) {
    // Only async-signal-safe work here: wake the UI thread.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalFds[0], &c, 1);
}
#endif
} // namespace

void onShutdownRequest(std::function<void()> shutdown) {
    auto run = std::make_shared<std::function<void()>>(std::move(shutdown));
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) == 0) {
        auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [run] {
            char c;
            [[maybe_unused]] auto n = ::read(g_signalFds[1], &c, 1);
            (*run)();
        });
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            sigaction(sig, &sa, nullptr);
    }
#endif
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        // The autostart entry is the one way the program comes back at login:
        // a session that also restarted it would start a second copy. Qt
        // hands the hint to the session manager once both requests have
        // been answered, before it reports the save done.
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [run](QSessionManager& manager) {
                             manager.setRestartHint(QSessionManager::RestartNever);
                             (*run)();
                         });
        QObject::connect(app, &QGuiApplication::saveStateRequest, app, [](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
        });
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [run] { (*run)(); });
    }
}

void endProcess(int code) {
    if (qGuiApp && QGuiApplication::clipboard()->ownsClipboard()) return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace tb::platform
