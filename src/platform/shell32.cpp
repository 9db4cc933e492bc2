#include "platform/shell32.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <map>
#include <utility>

#include "platform/system.h"
#include "platform/trayhost.h"

namespace tb::platform {

namespace {

std::map<HICON, QIcon>& icons() {
    static auto* m = new std::map<HICON, QIcon>; // outlives the application object
    return *m;
}

struct TrayEntry {
    // Before the icon, so the icon goes first.
    std::unique_ptr<QMenu> hostMenu;
    std::unique_ptr<QSystemTrayIcon> icon;
    UINT callback = 0;
    bool statusNotifierItem = false;
};

// Where the host said the last click on an icon was, for its handler.
std::optional<QPoint> g_clickPlace;

std::map<std::pair<HWND, std::uint32_t>, TrayEntry>& trayIcons() {
    static auto* m = new std::map<std::pair<HWND, std::uint32_t>, TrayEntry>;
    return *m;
}

QString tipOf(const NOTIFYICONDATAA& d) {
    std::size_t n = 0;
    while (n < sizeof d.szTip && d.szTip[n] != '\0')
        ++n;
    return fromSystemBytes(std::string(d.szTip, n));
}

UINT mouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONDOWN;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

using IconKey = std::pair<HWND, std::uint32_t>;

// Where a click on an icon docked in an XEmbed tray was, when the pointer
// does not tell: the middle of the icon's lower edge. A tray that shows the
// icon through a proxy of its own under Wayland (GNOME Shell's, KDE's
// xembedsniproxy) hands the click on as made-up button events while the X
// pointer stays wherever it last crossed an X window, and GNOME's events
// carry no place on the screen either (their root coordinates are the
// icon's own). The icon's window stands where the proxy shows it, so its
// rectangle is the place. Nothing
// when the pointer is on the icon (a tray's real click) or the icon has no
// rectangle (a StatusNotifierItem, whose host passes the place).
std::optional<QPoint> dockedIconClickPlace(const QSystemTrayIcon& icon) {
    const QRect r = icon.geometry();
    if (!r.isValid() || r.contains(QCursor::pos())) return std::nullopt;
    return QPoint(r.center().x(), r.bottom() + 1);
}

// The menus given for icons, kept across NIM_DELETE and NIM_ADD.
std::map<IconKey, HMENU>& hostMenus() {
    static auto* m = new std::map<IconKey, HMENU>;
    return *m;
}

// The host shows the menu itself, and asks for it when it meets the item:
// it must be in place before the event loop answers the host.
void giveHostMenu(TrayEntry& e, HMENU menu, HWND owner) {
    if (!e.statusNotifierItem) return;
    e.icon->setContextMenu(nullptr);
    e.hostMenu.reset();
    if (!menu) return;
    auto m = std::make_unique<QMenu>();
    m->setObjectName(QStringLiteral("trayHostMenu"));
    if (!fillMenu(*m, menu)) return;
    // Posted like a popup menu's choice: the host's call returns before the
    // command runs, and Exit may end the icon and this menu with it.
    QObject::connect(m.get(), &QMenu::triggered, qApp, [owner](QAction* a) {
        PostMessageA(owner, WM_COMMAND, a->data().toUInt(), 0);
    });
    e.icon->setContextMenu(m.get());
    e.hostMenu = std::move(m);
}

void apply(TrayEntry& e, const NOTIFYICONDATAA& d) {
    if (d.uFlags & NIF_MESSAGE) e.callback = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON) e.icon->setIcon(iconOf(d.hIcon));
    if (d.uFlags & NIF_TIP) e.icon->setToolTip(tipOf(d));
}

} // namespace

HICON iconHandle(const QIcon& icon) {
    static HICON next = 0x2000;
    icons()[next] = icon;
    return next++;
}

QIcon iconOf(HICON handle) {
    auto it = icons().find(handle);
    return it == icons().end() ? QIcon() : it->second;
}

namespace {
NotifyIconHook& hook() {
    static NotifyIconHook h;
    return h;
}
} // namespace

bool desktopHasTray() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

std::vector<QSystemTrayIcon*> desktopTrayIcons() {
    std::vector<QSystemTrayIcon*> out;
    for (auto& [key, entry] : trayIcons())
        out.push_back(entry.icon.get());
    return out;
}

void setNotifyIconHook(NotifyIconHook h) {
    hook() = std::move(h);
}

bool SetNotifyIconMenu(HWND hWnd, std::uint32_t uID, HMENU menu) {
    const IconKey key(hWnd, uID);
    if (menu)
        hostMenus()[key] = menu;
    else
        hostMenus().erase(key);
    auto it = trayIcons().find(key);
    if (it != trayIcons().end()) giveHostMenu(it->second, menu, hWnd);
    return true;
}

std::optional<QPoint> takeTrayClickPlace() {
    return std::exchange(g_clickPlace, std::nullopt);
}

bool notifyIconIsStatusNotifierItem(HWND hWnd, std::uint32_t uID) {
    auto it = trayIcons().find(IconKey(hWnd, uID));
    return it != trayIcons().end() && it->second.statusNotifierItem;
}

bool Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATAA* data) {
    if (!data || data->cbSize != sizeof(NOTIFYICONDATAA)) return false;
    if (hook())
        if (auto answer = hook()(message, *data)) return *answer;
    const auto key = std::make_pair(data->hWnd, data->uID);
    auto& all = trayIcons();
    auto it = all.find(key);
    switch (message) {
    case NIM_ADD: {
        if (it != all.end() || !widgetOf(data->hWnd)) return false;
        TrayEntry& e = all[key];
        watchTrayHostClicks();
        e.icon = std::make_unique<QSystemTrayIcon>();
        apply(e, *data);
        const HWND owner = data->hWnd;
        const std::uint32_t id = data->uID;
        QObject::connect(e.icon.get(), &QSystemTrayIcon::activated, qApp,
                         [key, owner, id](QSystemTrayIcon::ActivationReason reason) {
                             auto found = trayIcons().find(key);
                             const UINT mouse = mouseMessageFor(reason);
                             // Taken now: the host's call has just passed it.
                             g_clickPlace = takeTrayHostClick();
                             if (!g_clickPlace && found != trayIcons().end())
                                 g_clickPlace = dockedIconClickPlace(*found->second.icon);
                             if (found == trayIcons().end() || !found->second.callback || !mouse)
                                 return;
                             PostMessageA(owner, found->second.callback, id,
                                          static_cast<LPARAM>(mouse));
                         });
        e.icon->show();
        e.statusNotifierItem = madeStatusNotifierItem();
        if (auto menu = hostMenus().find(key); menu != hostMenus().end())
            giveHostMenu(e, menu->second, owner);
        return true;
    }
    case NIM_MODIFY:
        if (it == all.end()) return false;
        apply(it->second, *data);
        return true;
    case NIM_DELETE:
        if (it == all.end()) return false;
        it->second.icon->hide();
        all.erase(it);
        return true;
    default:
        return false;
    }
}

} // namespace tb::platform
