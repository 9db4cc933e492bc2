// What only the desktop's own window system can tell or do.
#pragma once

#include <optional>

class QWidget;

namespace tb::platform::desktop {

// The mouse buttons held down right now (1 left, 2 middle, 4 right), asked
// of the window system itself: the press being handled may be over by now,
// and the events that say so still queued. Nothing where it cannot be asked.
std::optional<unsigned> mouseButtons();

// Keeps a window out of the taskbar and the pager. Call before it is shown;
// it holds for every showing after.
void keepOutOfTaskbar(QWidget* window);

// Shows a window on every workspace (sticky), under any window manager that
// follows the EWMH. Call before it is shown; it holds for every showing
// after.
void keepOnEveryWorkspace(QWidget* window);

// Keeps a tool window shown while another program is active. Some window
// managers (KWin) hide an application's tool windows then, unless the window
// stands alone rather than in a group with the application's other windows.
// Call before it is shown; it holds for every showing after.
void keepShownWhenInactive(QWidget* window);

// Keeps a window above other programs' windows (the window manager's
// "above" state under the EWMH; topmost on Windows), or lets it go back
// among them. Holds for every showing after; takes effect at once on a
// window already shown.
void keepAbove(QWidget* window, bool above);

} // namespace tb::platform::desktop
