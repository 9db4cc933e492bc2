// One note's file, as the program knows it: its name in the notes folder,
// what it held when the program last read or wrote it, and what kind of file
// that was. It decides what of the file to take in, whether a save is needed,
// which bytes the note's text becomes, and where a change that meets another
// goes. When to save is the notes folder's (notesfolder.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "store/notecontent.h"
#include "store/noterecord.h"
#include "store/saving.h"

namespace tb::store {

// The fields the user can change, compared: what makes a note "changed".
// The strip width counts only while the note is rolled up, where it is seen;
// unrolled, an outdated strip width is normalised at the next save, no more.
bool sameContent(const NoteFields& a, const NoteFields& b);

// What the note should show for these bytes, with `defaults` for what a
// short record lacks (and for the place of a file that is no record).
NoteContent readContent(const std::string& data, const NoteFields& defaults);

class NoteFile {
  public:
    NoteFile(QString folder, QString name);

    const QString& name() const { return name_; }
    QString path() const { return folder_ + u'/' + name_; }
    FileKind kind() const { return kind_; }
    bool readOnly() const { return kind_ == FileKind::Binary; }
    // What the file held when last read or written; nothing when there was none.
    const std::optional<std::string>& seen() const { return seen_; }

    // The record for what a note shows: its text as the file held it while
    // the user has not changed it (so bytes the display cannot show
    // survive), else as the program writes text.
    NoteFields record(const NoteShown& shown) const;

    // Whether a look at the file that gives `stamp` finds it as the program
    // last read it or its own last save left it: then there is nothing new
    // to read.
    bool looksAsSeen(const FileStamp& stamp) const { return seenStamp_ && *seenStamp_ == stamp; }
    // How the file looked then, when known.
    const std::optional<FileStamp>& seenStamp() const { return seenStamp_; }

    // Reads the file: what the note shows. Nothing when there is no file.
    std::optional<NoteContent> load(const NoteFields& defaults);

    // The note now shows `shown` for the file as last seen: the measure of
    // a change of the user's from here on (a place given at opening, the
    // window system's sizes, are thus never one).
    void settle(const NoteFields& shown) { settled_ = shown; }
    // The note shows the text it was last given from the file as `text`
    // (a text box may change line breaks): while it shows that, the file's
    // own bytes are its text.
    void textShown(const QString& text);
    // The note holds something the file does not: a change of the user's,
    // or one that could not be written yet.
    bool differs(const NoteFields& now) const { return !sameContent(now, settled_); }

    // Another program changed the file; `data` is what it holds now, read
    // once by whoever noticed. New content to show, or nothing: the file is
    // gone, it is the program's own save, or the user's change waits (it is
    // kept beside the file at its next save).
    // `stamp`: how the file looked just before `data` was read.
    std::optional<NoteContent> takeIn(const std::optional<std::string>& data, const NoteFields& now,
                                      const NoteFields& defaults,
                                      const std::optional<FileStamp>& stamp = std::nullopt);

    struct SaveResult {
        enum Kind {
            Unchanged,  // the file already holds it, or nothing of the user's to write
            Saved,      // written
            Pending,    // staged in a save batch: not saved until finishPending() says so
            Conflict,   // the file had changed: written beside it as `name`, the note's file now
            Failed,     // could not be written: `reason` says why
        } kind = Unchanged;
        QString name;        // Conflict: the new file's name; the old one is in `previous`
        QString previous;    // Conflict: the name the note had
        QString reason;      // Failed
        bool mattered = false; // Failed: something of the user's (not a mere normalisation) is unsaved
        std::string bytes;   // what was to be written
        QString path;        // where it was to go, as given to the save
    };

    // Writes what the note holds now, never over a file whose content the
    // program has not seen. A file that is no record, or one the program
    // cannot show, stays as it is while the user has changed nothing.
    SaveResult save(const NoteFields& now);

    // What became of a Pending save when its batch finished (the outcome
    // SaveBatch::finish() gave for path()): the note counts as saved only
    // once its bytes are in place. Saved, Conflict (the file had changed and
    // the bytes went beside it) or Failed.
    SaveResult finishPending(const SaveOutcome& outcome);
    // A save of this note waits for its batch to finish.
    bool pending() const { return pending_.has_value(); }

    // The file went. Nothing to keep (Unchanged) when the note holds nothing
    // the file did not; else what it holds goes to a conflict copy beside it.
    SaveResult keepAfterRemoved(const NoteFields& now);

    // The name a copy of this note takes at `when`, free in the folder.
    QString conflictName(const QDateTime& when) const;

  private:
    void becameSaved(const std::string& bytes, const NoteFields& now,
                     const std::optional<FileStamp>& stamp);
    void shows(const NoteContent& c);
    // What the user wrote now lives in a copy beside the file, named `copy`.
    void becameCopy(SaveResult& r, const QString& copy);
    SaveResult settled(const SaveOutcome& o, SaveResult r, const NoteFields& now,
                       const QString& conflict);

    struct Pending {
        std::string bytes;
        NoteFields fields;
        QString conflict; // the name its bytes take should the file change meanwhile
        bool mattered = false;
    };
    std::optional<Pending> pending_;

    QString folder_;
    QString name_;
    std::optional<std::string> seen_;
    NoteFields settled_;
    FileKind kind_ = FileKind::Record;
    std::optional<FileStamp> seenStamp_;
    // The text as last shown from the file, and its bytes.
    std::string shownBytes_;
    QString shownText_;
    bool haveShown_ = false;
    bool awaitingText_ = false; // given to the note, not yet shown
    // Items of the record this version cannot read, as last read: written
    // back as they were.
    std::vector<std::string> unknownItems_;
};

} // namespace tb::store
