// Telling the user something that must not pass unseen (a note that could
// not be saved): once, where the desktop shows such things.
#pragma once

#include <QString>
#include <functional>

namespace tb::platform {

// As a message at the tray icon when there is one; otherwise as a desktop
// notification, and on standard error either way when there is neither.
void tellUser(const QString& title, const QString& text);

// A notification through the desktop's notification service; false when
// there is none. One file per system implements it.
bool desktopNotification(const QString& title, const QString& text);

// For tests only: while set, tellUser hands its message here instead.
extern std::function<void(const QString& title, const QString& text)> tellUserHook;

} // namespace tb::platform
