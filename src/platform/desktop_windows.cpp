#include "platform/desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

namespace tb::platform::desktop {

std::optional<unsigned> mouseButtons() {
    // GetAsyncKeyState reads the physical buttons: with the buttons swapped
    // for a left hand, the physical right one is the logical left.
    const bool swapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    auto down = [](int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; };
    const bool left = down(swapped ? VK_RBUTTON : VK_LBUTTON);
    const bool right = down(swapped ? VK_LBUTTON : VK_RBUTTON);
    return (left ? 1u : 0u) | (down(VK_MBUTTON) ? 2u : 0u) | (right ? 4u : 0u);
}

void keepOutOfTaskbar(QWidget* window) {
    // A tool window without the app-window style never gets a taskbar
    // button; the style is read when the window is shown. On another Qt
    // platform (offscreen) the id is no window handle: it may name another
    // program's window, whose thread would have to answer the change.
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW));
}

void keepOnEveryWorkspace(QWidget* window) {
    // Windows has no documented call that pins a window to every virtual
    // desktop; the native window is still made now, as callers expect.
    window->winId();
}

void keepShownWhenInactive(QWidget* window) {
    // Windows shows a tool window whichever program is active.
    window->winId();
}

void keepAbove(QWidget* window, bool keep) {
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    // Topmost holds for the window's life, shown or hidden.
    ::SetWindowPos(reinterpret_cast<HWND>(window->winId()), keep ? HWND_TOPMOST : HWND_NOTOPMOST,
                   0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace tb::platform::desktop
