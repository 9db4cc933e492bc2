// What only the desktop's own window system can tell or do.
#pragma once

#include <optional>

class QWidget;

namespace tb::platform::desktop {

// Whether a mouse button is held down right now, asked of the window system
// itself (the window manager may hold the pointer, so no events say it);
// nothing where it cannot be asked.
std::optional<bool> mouseButtonDown();

// Keeps a window out of the taskbar and the pager. Call before it is shown.
void keepOutOfTaskbar(QWidget* window);

} // namespace tb::platform::desktop
