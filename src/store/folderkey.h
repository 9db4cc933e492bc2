// The name of a notes folder for what is kept about it outside it: its
// rescued notes, and the lock and socket of the copy working on it.
#pragma once

#include <QString>

namespace tb::store {

// A hash of the folder's canonical path, so every path that leads to the
// folder (through links, or before and after the folder is made) gives the
// same name.
QString notesFolderKey(const QString& notesFolder);

} // namespace tb::store
