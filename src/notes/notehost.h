// What a note needs from the program around it. A note never reaches up for
// more: a new command a note can start (a context menu, a new-note key)
// becomes one more call here.
#pragma once

#include <QString>

class QMenu;

namespace tb {

class frmNote;

class NoteHost {
  public:
    virtual ~NoteHost() = default;

    // The folder the note's file is in, without a trailing separator.
    virtual QString notesFolder() const = 0;

    // The note's '?' was clicked: the note menu, acting on that note.
    virtual void noteMenuRequested(frmNote& note) = 0;

    // The note's link label was clicked.
    virtual void noteLinkClicked(frmNote& note) = 0;

    // The note now lives in the file named by its Id: what the user wrote
    // went to a conflict copy, because its old file `oldId` had changed or
    // gone meanwhile.
    virtual void noteRenamed(frmNote& note, const QString& oldId) = 0;

    // The note's save failed, or saved again after failing (see
    // frmNote::saveFailure()).
    virtual void noteSaveStateChanged(frmNote& note) = 0;

    // The note's new-note key (Ctrl+N): a note added as the tray adds one.
    virtual void newNoteRequested(frmNote& note) = 0;

    // The text box's context menu, holding its editing commands: the host
    // adds the note menu's commands, acting on this note.
    virtual void addNoteCommands(frmNote& note, QMenu& menu) = 0;
};

} // namespace tb
