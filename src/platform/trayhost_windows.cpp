#include "platform/trayhost.h"

namespace tb::platform {

// Qt's tray icons on Windows are the shell's notification icons
// (Shell_NotifyIcon): they only report clicks, and the program pops its own
// menus.
bool madeStatusNotifierItem() {
    return false;
}

} // namespace tb::platform
