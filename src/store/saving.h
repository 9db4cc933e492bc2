// Saving a file so that a failure at any point leaves its previous content
// whole, and never over a version the program has not seen: the staged copy
// beside the file, the last check, the swap, and the clean-up of copies a
// killed save left behind.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "store/files.h"

namespace tb::store {

// Replaces the file with exactly these bytes, so that a failure at any point
// leaves the previous content whole. The new content is staged beside the
// file in a hidden copy (see removeUnfinishedSaves). A path that is a
// symbolic link keeps being one: the file it leads to is replaced. False when
// nothing was written; inside a SaveBatch, true once the bytes are staged.
bool writeFileAtomically(const QString& path, const std::string& bytes);

struct SaveOutcome {
    enum Kind {
        Saved,   // the file now holds the bytes
        Pending, // staged in a SaveBatch: only SaveBatch::finish() says whether
                 // the bytes took the file's place; until then they are not saved
        Changed, // the file no longer held what was expected and is untouched;
                 // the bytes went to savedAs, if a conflict path was given
        Failed   // nothing could be written
    } kind = Failed;
    QString savedAs; // the path the bytes went to: the file's, or the conflict path
    QString reason;  // Failed: why, in the system's words, read where it failed
    SaveOutcome() = default;
    SaveOutcome(Kind k, QString as = {}, QString why = {})
        : kind(k), savedAs(std::move(as)), reason(std::move(why)) {}

    // Saved: how the file looks now its bytes are in place (what a look at
    // it gives until someone else writes it), so the program knows its own
    // save when the folder reports it without reading it back. Nothing where
    // the system does not keep the staged copy's identity.
    std::optional<FileStamp> stamp;
};

// Replaces the file as writeFileAtomically does, but only while it still holds
// exactly `expected` (std::nullopt: only while there is no file), so a change
// made by someone else since the program read it is never overwritten. The
// copy is staged and flushed first and the file checked after. Where the file
// system can swap two names in one step (Linux), the copy and the file then
// swap, and what came out is checked: a version that landed after the check
// gets its name back, and the bytes go where a changed file's go. Elsewhere
// only the rename itself stands between the check and the replacement.
// When the file has changed and conflictPath is given, the bytes go to that
// new file instead, never over an existing one; if that cannot be done the
// outcome is Failed. Inside a SaveBatch a staged save is Pending: the check
// is made again just before the swap or rename, and SaveBatch::finish()
// gives the final outcome.
SaveOutcome saveOver(const QString& path, const std::optional<std::string>& expected,
                     const std::string& bytes, const QString& conflictPath = {});

// While a SaveBatch lives, writeFileAtomically and saveOver only stage each
// new content beside its file; when the batch ends, one flush of the file
// system makes them all durable and each then replaces its file. Saving many
// files costs two disk flushes instead of two per file, and each file is
// still either its old or its new content whatever happens.
class SaveBatch {
  public:
    SaveBatch();
    ~SaveBatch(); // finishes the batch if finish() was not called
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    struct Result {
        QString path; // as given to the save
        SaveOutcome outcome;
    };
    // Ends the batch now. The outermost batch puts every staged save in
    // place and reports each file's final outcome (one per file, the last
    // save of it); an inner batch reports nothing, its saves finish with the
    // outermost.
    std::vector<Result> finish();

  private:
    bool finished_ = false;
};

// Removes the staged copies saves left behind when the program was killed
// before it could put them in place: those made on this machine by a process
// that is no longer running, and any older than an hour by the program's
// clock (platform/clock.h). A copy a running save is about to put in place is
// left alone; the notes are untouched. Only a hidden name of exactly the form
// the program gives its staged copies counts: any other file is the user's.
// A copy whose note is missing is the note's last content: it takes the
// note's name rather than going.
void removeUnfinishedSaves(const QString& folder);

} // namespace tb::store
