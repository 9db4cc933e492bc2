// The tray ("notification area") and pictures by handle.
#pragma once

#include <QIcon>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/user32.h"

class QSystemTrayIcon;

namespace tb::platform {

using HICON = std::uint32_t;

inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_MODIFY = 1;
inline constexpr std::uint32_t NIM_DELETE = 2;
inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

// The notification record, 88 bytes.
struct NOTIFYICONDATAA {
    std::uint32_t cbSize;
    std::uint32_t hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    std::uint32_t hIcon;
    char szTip[64];
};
static_assert(sizeof(NOTIFYICONDATAA) == 88);

// Adds, changes or removes the icon (hWnd, uID) in the desktop's tray. Mouse
// actions on it come back to hWnd as the callback message, with uID in
// wParam and the mouse message in lParam.
bool Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATAA* data);

// Gives the icon (hWnd, uID) `menu` as the menu its tray host shows itself,
// where the host draws its icons' menus: a StatusNotifierItem host, which
// shows an icon's exported menu on a right click and would otherwise show
// only its own. Its commands come back to hWnd as WM_COMMAND with the
// item's id, as from TrackPopupMenu. An XEmbed tray leaves menus to the
// program, which pops its own; there nothing changes. The menu is taken as
// it is when the icon is added (or now, for an icon already up); 0 takes
// it away.
bool SetNotifyIconMenu(HWND hWnd, std::uint32_t uID, HMENU menu);

// Lets a test see every record handed to the tray, before the tray acts on
// it; the hook's answer replaces the tray's when it returns a value.
using NotifyIconHook = std::function<std::optional<bool>(std::uint32_t, const NOTIFYICONDATAA&)>;
void setNotifyIconHook(NotifyIconHook hook);

// Whether the desktop has a tray to show icons in now.
bool desktopHasTray();

// The desktop's icons Shell_NotifyIconA has put up, in no order: what the
// desktop shows and what its clicks come from.
std::vector<QSystemTrayIcon*> desktopTrayIcons();

// Whether the icon (hWnd, uID) is up as a StatusNotifierItem on the
// session bus (its host draws its menu) rather than docked in an XEmbed
// tray.
bool notifyIconIsStatusNotifierItem(HWND hWnd, std::uint32_t uID);

// Where the tray host said the click on an icon was, in screen pixels, for
// the handler of the click's callback message: the place to open a menu
// at, where the pointer may be elsewhere (under Wayland). Nothing when the
// host passed none; the pointer is at the icon then. Given once a click.
std::optional<QPoint> takeTrayClickPlace();

// A handle for an icon image, valid for the life of the program.
HICON iconHandle(const QIcon& icon);
QIcon iconOf(HICON handle);

// A picture as the program passes pictures around: its kind and handle.
struct Picture {
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };
    int type = None;
    std::uint32_t handle = 0;
};
using PictureRef = std::shared_ptr<const Picture>;

} // namespace tb::platform
