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

} // namespace tb::store
