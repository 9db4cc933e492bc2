// Starting the program with every logon.
#pragma once

#include <QString>

namespace tb::platform {

// Creates (or replaces) an entry named `name` that starts `target` with
// `arguments` at logon: an XDG autostart desktop entry on Linux. False when
// it could not be written.
bool createAutostartEntry(const QString& name, const QString& target, const QString& arguments);

// Where the entries go: $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart.
QString autostartDirectory();

// The target quoted for a desktop entry's Exec key, so that no character of
// the path can change the command.
QString desktopExecQuote(const QString& path);

} // namespace tb::platform
