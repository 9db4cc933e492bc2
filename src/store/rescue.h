// Notes that could be saved nowhere at the program's end (a full disk, a
// folder gone read-only) are kept in the user's state folder, and go back
// beside the notes they came from once that folder can be written again.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>

namespace tb::store {

// The rescued notes of one notes folder: several program folders under one
// home never mix. In the user's state folder, under the notes folder's key.
QString rescueFolder(const QString& notesFolder);

// Keeps the bytes of the note `noteName` as "<name> (unsaved DATE).txt" in
// the rescue folder. The path written; empty when nothing could be written.
QString rescueNote(const QString& notesFolder, const QString& noteName, const std::string& bytes,
                   const QDateTime& when);

struct Restored {
    QStringList names; // what went into the notes folder, under these names
    int waiting = 0;   // rescued notes that could not go there yet
};

// Moves every rescued note of the folder into it, under its rescued name
// (never over a file there: " 2", " 3"... inside the parentheses when taken).
// A note that cannot be written there yet stays where it is.
Restored restoreRescued(const QString& notesFolder);

} // namespace tb::store
