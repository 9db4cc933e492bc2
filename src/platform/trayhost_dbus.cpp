#include "platform/trayhost.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace tb::platform {

// Qt decides once per process, at its first tray icon, whether its icons
// are StatusNotifierItems (a host was registered on the session bus then)
// or XEmbed icons, and nothing tells which it chose. A StatusNotifierItem
// gets a bus connection of its own, named after the item as the
// StatusNotifierItem protocol names items (org.kde.StatusNotifierItem-PID-N,
// N counting Qt's tray icons), with the item at /StatusNotifierItem; an
// XEmbed icon has none. Looked up by name, without bus traffic.
bool madeStatusNotifierItem() {
    const QString prefix =
        QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid());
    // Qt counts every icon it makes, also the ones it makes only to ask
    // whether there is a tray; a few hundred covers any run of this program.
    for (int n = 1; n <= 512; ++n) {
        const QDBusConnection bus(prefix + QString::number(n));
        if (bus.isConnected() && bus.objectRegisteredAt(QStringLiteral("/StatusNotifierItem")))
            return true;
    }
    return false;
}

} // namespace tb::platform
