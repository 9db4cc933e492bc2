/*
 * Turns SIGTERM, SIGINT and SIGHUP into runs of a callback on the UI thread. The handler writes
 * one byte to one end of a socket pair, and a notifier on the other end reads it and calls back
 * from the event loop.
 */
#include "platform/signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tb::platform {

namespace {
int g_signalFds[2] = {-1, -1};

void onSignal(int) {
    // Only async-signal-safe work here: wake the UI thread.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalFds[0], &c, 1);
}
} // namespace

void onTerminationSignal(std::shared_ptr<std::function<void()>> request) {
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [request] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalFds[1], &c, 1);
        (*request)();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

} // namespace tb::platform
