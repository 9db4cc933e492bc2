#include "platform/trayhost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cstring>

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

// Qt 6.4's StatusNotifierItem receives the host's Activate(x, y),
// ContextMenu(x, y) and SecondaryActivate(x, y) and emits activated()
// without the place; the one thing it does with x and y is log them on
// its tray category, as "x y", in the same call, just before it emits.
// So the category's debug messages are switched on for this program, read
// here, and not printed unless the user asked for them.
namespace {

constexpr const char* kTrayCategory = "qt.qpa.tray";
// Long enough for the posted click to be handled; short enough that a
// click that did not come through the host never takes an old place.
constexpr qint64 kFreshMs = 2000;

QLoggingCategory::CategoryFilter g_nextFilter = nullptr;
QtMessageHandler g_nextHandler = nullptr;
bool g_userWantsTrayDebug = false;
std::optional<QPoint> g_click;
QElapsedTimer g_clickAge;

void filter(QLoggingCategory* category) {
    if (g_nextFilter) g_nextFilter(category);
    if (std::strcmp(category->categoryName(), kTrayCategory) != 0) return;
    g_userWantsTrayDebug = category->isDebugEnabled();
    category->setEnabled(QtDebugMsg, true);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg && context.category && !std::strcmp(context.category, kTrayCategory)) {
        static const QRegularExpression place(QStringLiteral("^(-?\\d+) (-?\\d+)$"));
        const QRegularExpressionMatch m = place.match(text);
        if (m.hasMatch()) {
            g_click = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
            g_clickAge.start();
        }
        if (!g_userWantsTrayDebug) return;
    }
    if (g_nextHandler) g_nextHandler(type, context, text);
}

} // namespace

void watchTrayHostClicks() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    g_nextHandler = qInstallMessageHandler(handler);
    g_nextFilter = QLoggingCategory::installFilter(filter);
}

std::optional<QPoint> takeTrayHostClick() {
    std::optional<QPoint> click;
    if (g_click && g_clickAge.elapsed() < kFreshMs) click = g_click;
    g_click.reset();
    return click;
}

} // namespace tb::platform
