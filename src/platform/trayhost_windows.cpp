#include "platform/trayhost.h"

namespace tb::platform {

// Qt's tray icons on Windows are the shell's notification icons
// (Shell_NotifyIcon): they only report clicks, and the program pops its own
// menus.
bool madeStatusNotifierItem() {
    return false;
}

// The shell passes no place with its clicks: the pointer is there.
void watchTrayHostClicks() {}

std::optional<QPoint> takeTrayHostClick() {
    return std::nullopt;
}

} // namespace tb::platform
