// The user's own folder for what the program keeps between runs that is not
// a note: notes that could be saved nowhere else.
#pragma once

#include <QString>

namespace tb::platform {

// $XDG_STATE_HOME/tackbloom (by default ~/.local/state/tackbloom) on Linux,
// %LOCALAPPDATA%\Tackbloom on Windows; not made here.
QString userStateDirectory();

} // namespace tb::platform
