// The window-system calls the program makes, as small stand-ins over Qt:
// window handles and window procedures, posted and sent messages, popup
// menus by handle, the pointer, and moving and sizing a window with it.
#pragma once

#include <QString>
#include <cstdint>

class QMenu;
class QWidget;

namespace tb::platform {

using HWND = std::uint32_t;
using HMENU = std::uint32_t;
using UINT = std::uint32_t;
using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_NULL = 0;
inline constexpr UINT WM_COMMAND = 273;
inline constexpr UINT WM_NCLBUTTONDOWN = 161;
inline constexpr UINT WM_MOUSEMOVE = 512;
inline constexpr UINT WM_LBUTTONDOWN = 513;
inline constexpr UINT WM_LBUTTONUP = 514;
inline constexpr UINT WM_LBUTTONDBLCLK = 515;
inline constexpr UINT WM_RBUTTONDOWN = 516;
inline constexpr UINT WM_RBUTTONUP = 517;
inline constexpr UINT WM_RBUTTONDBLCLK = 518;
inline constexpr UINT WM_MBUTTONDOWN = 519;
inline constexpr UINT WM_USER = 1024;
inline constexpr WPARAM HTCAPTION = 2;
inline constexpr WPARAM HTBOTTOMRIGHT = 17;
inline constexpr int GWL_WNDPROC = -4;

inline constexpr UINT MF_STRING = 0;
inline constexpr UINT MF_SEPARATOR = 0x800;
inline constexpr UINT TPM_CENTERALIGN = 4;
inline constexpr UINT TPM_RIGHTBUTTON = 2;

// A handle for a widget, the same one every time; 0 for none.
HWND hwndOf(QWidget* window);
// The widget behind a handle, or nothing once it is gone.
QWidget* widgetOf(HWND hwnd);

// Remembers where mouse buttons go down, for moves and sizes the program
// carries out itself.
void trackMousePresses();

// The procedure every window starts with. WM_NCLBUTTONDOWN on the caption
// or the bottom-right corner starts moving or sizing the window with the
// mouse and returns at once: the window manager does it (the desktop's own
// move), or, where it cannot, the program follows the mouse's events until
// the button comes up. The rest is ignored.
LRESULT FrameworkWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

WNDPROC SetWindowLongA(HWND hwnd, int index, WNDPROC proc); // returns the previous one
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void ReleaseCapture();
HWND GetParent(HWND hwnd);
bool SetForegroundWindow(HWND hwnd);

struct POINT {
    std::int32_t x = 0, y = 0;
};
bool GetCursorPos(POINT* point);

HMENU CreatePopupMenu();
bool AppendMenuA(HMENU menu, UINT flags, UINT id, const QString& text);
bool SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// Modal: returns when the menu has closed; a chosen item is posted to the
// owner as WM_COMMAND with its id.
bool TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const void* rect);
bool DestroyMenu(HMENU menu);

// Fills `target` with the items of `menu` as they are now, each action's
// data its command id, the default item bold and the menu's default action.
// False for a handle that is no menu.
bool fillMenu(QMenu& target, HMENU menu);

// Opens a web address with the desktop's browser. Only http and https
// addresses are opened; anything else is refused. Returns > 32 on success.
std::intptr_t ShellExecuteA(HWND owner, const QString& operation, const QString& file,
                            const QString& parameters, const QString& directory, int show);

} // namespace tb::platform
