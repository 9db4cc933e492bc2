#include "platform/trayhost.h"

namespace tb::platform {

// The system's tray passes no place with its clicks: the pointer is there.
void watchTrayHostClicks() {}

std::optional<QPoint> takeTrayHostClick() {
    return std::nullopt;
}

} // namespace tb::platform
