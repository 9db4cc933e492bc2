#include "platform/session.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <memory>

#include "platform/signals.h"

namespace tb::platform {

void onShutdownRequest(std::function<void()> shutdown) {
    auto run = std::make_shared<std::function<void()>>(std::move(shutdown));
    onTerminationSignal(run);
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

} // namespace tb::platform
