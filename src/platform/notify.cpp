#include "platform/notify.h"

#include <QSystemTrayIcon>
#include <cstdio>

#include "platform/shell32.h"

namespace tb::platform {

std::function<void(const QString& title, const QString& text)> tellUserHook;

void tellUser(const QString& title, const QString& text) {
    if (tellUserHook) return tellUserHook(title, text);
    for (QSystemTrayIcon* icon : desktopTrayIcons()) {
        if (!icon->isVisible()) continue;
        icon->showMessage(title, text, QSystemTrayIcon::Warning);
        return;
    }
    const bool shown = desktopNotification(title, text);
    // Nothing on the screen may show it (no tray, no notification service):
    // at least the session's log has it.
    if (!shown || !desktopHasTray())
        std::fprintf(stderr, "tackbloom: %s: %s\n", qPrintable(title), qPrintable(text));
}

} // namespace tb::platform
