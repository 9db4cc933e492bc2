// The desktop's tray host, as far as Qt does not tell: what kind of tray
// icon Qt made, and where the host says the user clicked it. Internal to
// the platform layer: shell32.h is the interface.
#pragma once

#include <QPoint>
#include <optional>

namespace tb::platform {

// Whether Qt made the program's tray icons StatusNotifierItems, whose host
// draws their menus, rather than icons the program pops its menus for.
bool madeStatusNotifierItem();

// A StatusNotifierItem host passes the place with the click (Activate,
// ContextMenu and SecondaryActivate carry x and y in screen coordinates);
// under Wayland it is the only place that tells, as the X pointer may be
// anywhere. Qt's icon does not hand it on with its activated() signal.
//
// Starts listening for the host's clicks: once, before the first icon.
void watchTrayHostClicks();

// The place the host passed with the click being handled now; nothing
// when it passed none (an XEmbed tray, a system without such hosts), or
// when it is no longer that click's. Each is given once.
std::optional<QPoint> takeTrayHostClick();

} // namespace tb::platform
