#include "platform/notify.h"

namespace tb::platform {

// The tray is always there on this system; its message says it.
bool desktopNotification(const QString&, const QString&) {
    return false;
}

} // namespace tb::platform
