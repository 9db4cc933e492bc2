// What kind of tray Qt put the program's icons in. Internal to the platform
// layer: shell32.h is the interface.
#pragma once

namespace tb::platform {

// Whether Qt made the program's tray icons StatusNotifierItems, whose host
// draws their menus, rather than icons the program pops its menus for.
bool madeStatusNotifierItem();

} // namespace tb::platform
