// Starting the program with every logon.
#pragma once

#include <QString>

namespace tb::platform {

// Creates (or replaces) an entry named `name` that starts `target` with
// `arguments` at logon: an XDG autostart desktop entry on Linux, a shell
// link "NAME.lnk" in the Startup folder on Windows, whose working folder is
// the target's. False when it could not be written.
bool createAutostartEntry(const QString& name, const QString& target, const QString& arguments);

// Where the entries go: $XDG_CONFIG_HOME/autostart, by default
// ~/.config/autostart; on Windows the user's Startup folder.
QString autostartDirectory();

} // namespace tb::platform
