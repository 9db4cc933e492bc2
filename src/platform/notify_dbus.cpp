/*
 * Sends a warning through the desktop notification service on the session D-Bus, waiting up to two
 * seconds for an answer. It returns true only on a normal reply, so tellUser also writes to
 * standard error when this fails.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include "platform/notify.h"

namespace tb::platform {

bool desktopNotification(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify's arguments in the standard order: application name, 0 to make a new notification,
    // icon, summary, body, no actions, critical urgency (2) as a hint, and -1 to let the server
    // choose how long it stays.
    call << QStringLiteral("Tackbloom") << 0u << QStringLiteral("dialog-warning") << title << text
         << QStringList() << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(2)}}
         << -1;
    // Not waited for long: a notification is not worth holding the notes up.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace tb::platform
