// What a note window is given to show and hands back: values only, no files.
#pragma once

#include <QString>

#include "store/notefields.h"

namespace tb::store {

enum class FileKind {
    Record,  // a note record
    Foreign, // text another program wrote: kept as it is until the user changes the note
    Binary   // not text: shown for what it is worth, never written
};

// What a note shows of its file.
struct NoteContent {
    NoteFields fields; // fields.text: the file's bytes
    QString text;      // those bytes as text
    FileKind kind = FileKind::Record;
    int items = 0;     // record items read; 9 for a whole record
};

// What a note window holds now: its fields, with its text as shown (the
// store turns it into the file's bytes; fields.text is not used).
struct NoteShown {
    NoteFields fields;
    QString text;
};

} // namespace tb::store
