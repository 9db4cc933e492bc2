// One running copy per notes folder.
#pragma once

#include <QString>

namespace tb::store {

// True when no other running copy works on this notes folder; the claim
// lasts until the process ends. A claim left by a copy that died is taken over.
bool claimNotesFolder(const QString& notesFolder);

// Gives the claim up, for a process about to end without running its
// static destructors.
void releaseNotesFolder();

// Where the claim on a notes folder is kept: in the machine's temporary
// folder, named after the user and the folder's canonical path, so every path that leads to the
// folder (through links, or before and after the folder is made) names one
// lock, and nothing is ever written in or beside the notes.
QString lockPathFor(const QString& notesFolder);

// The folder's name for the lock and the message socket: a hash of its
// canonical path.
QString notesFolderKey(const QString& notesFolder);

} // namespace tb::store
