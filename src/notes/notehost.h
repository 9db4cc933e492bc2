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

    // The user changed what the note holds (text, place, size, roll, font):
    // its file should follow once the user pauses.
    virtual void noteEdited(frmNote& note) = 0;

    // The note shows its file's content now (as loaded, laid out and shown):
    // what it holds from here on is the measure of the user's changes.
    virtual void noteSettled(frmNote& note) = 0;

    // The note is unloading: what it holds is to be saved now.
    virtual void noteSaveRequested(frmNote& note) = 0;

    // The note's '?' was clicked: the note menu, acting on that note.
    virtual void noteMenuRequested(frmNote& note) = 0;

    // The note's link label was clicked.
    virtual void noteLinkClicked(frmNote& note) = 0;

    // The note's new-note key (Ctrl+N): a note added as the tray adds one.
    virtual void newNoteRequested(frmNote& note) = 0;

    // The note's find key (Ctrl+F): the Find Note window, with `text` (what
    // was selected in the note) in its field.
    virtual void findRequested(frmNote& note, const QString& text) = 0;

    // The text box's context menu, holding its editing commands: the host
    // adds the note menu's commands, acting on this note.
    virtual void addNoteCommands(frmNote& note, QMenu& menu) = 0;
};

} // namespace tb
