// Where the desktop's tray host says the user clicked the program's icon.
// A StatusNotifierItem host passes the place with the click (Activate,
// ContextMenu and SecondaryActivate carry x and y in screen coordinates);
// under Wayland it is the only place that tells, as the X pointer may be
// anywhere. Qt's icon does not hand it on with its activated() signal.
#pragma once

#include <QPoint>
#include <optional>

namespace tb::platform {

// Starts listening for the host's clicks: once, before the first icon.
void watchTrayHostClicks();

// The place the host passed with the click being handled now; nothing
// when it passed none (an XEmbed tray, a system without such hosts), or
// when it is no longer that click's. Each is given once.
std::optional<QPoint> takeTrayHostClick();

} // namespace tb::platform
