// One running copy per notes folder.
#pragma once

#include <QString>

namespace tb::store {

// Where the copy working on a notes folder keeps its lock and the socket a
// second start talks to it through: both in the user's private folder
// (platform/privatedir.h), named after the folder, so every session of the
// user meets them, no other user can put anything in their place, and
// nothing is ever written in or beside the notes.
struct InstanceFiles {
    QString lock;   // empty when the user has no private folder
    QString socket; // likewise
    QString notice; // why they are not in the first-choice folder; empty when they are
};
InstanceFiles instanceFilesFor(const QString& notesFolder);

QString lockPathFor(const QString& notesFolder);

// True when no other running copy works on this notes folder; the claim
// lasts until the process ends or releaseNotesFolder(). A claim left by a
// copy that died is taken over. With nowhere to keep a lock the program runs
// unguarded rather than not at all: true as well.
bool claimNotesFolder(const QString& notesFolder);

// Gives the claim up, for a process about to end without running its
// static destructors.
void releaseNotesFolder();

// The folder's name for what is kept about it outside it: a hash of its
// canonical path, so every path that leads to the folder (through links,
// or before and after the folder is made) gives the same name.
QString notesFolderKey(const QString& notesFolder);

} // namespace tb::store
