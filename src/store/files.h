// Files and folders as the program uses them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/pathname.h"

namespace tb::store {

enum DirAttributes { Normal = 0, Directory = 16 };

// Names in a folder matching a wildcard ("*", "?"; letter case ignored), one
// per call, then the empty text. Ordinary files only, unless Directory asks
// for folders too; hidden files never. The names come sorted without regard
// to case, so every start sees the same order. Names that are not UTF-8 come
// with their bytes escaped (see pathname.h), and open as they are.
class DirListing {
  public:
    // pattern: a folder path followed by a name pattern, e.g. ".../Notes/*.txt",
    // or a plain path, which names that one entry if it exists.
    QString First(const QString& pattern, int attributes = Normal);
    QString Next();

  private:
    QStringList names_;
    int next_ = 0;
};

bool wildcardMatch(const QString& pattern, const QString& name);

// The whole file, or nothing when it does not open.
std::optional<std::string> readWholeFile(const QString& path);

// Whether something is at the path (a link counts when it leads somewhere).
bool fileExists(const QString& path);

// What a cheap look at a file tells: when any of it differs from an earlier
// look, the file has (very likely) changed; when all is equal, it has not been
// replaced or written to since, short of someone setting its time back.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp (through links), or nothing when it is not there.
std::optional<FileStamp> stampOf(const QString& path);

// Replaces the file with exactly these bytes, so that a failure at any point
// leaves the previous content whole. The new content is staged beside the
// file in a hidden copy (see removeUnfinishedSaves). A path that is a
// symbolic link keeps being one: the file it leads to is replaced. False when
// nothing was written.
bool writeFileAtomically(const QString& path, const std::string& bytes);

struct SaveOutcome {
    enum Kind {
        Saved,   // the file now holds the bytes
        Changed, // the file no longer held what was expected and is untouched;
                 // the bytes went to savedAs, if a conflict path was given
        Failed   // nothing could be written
    } kind = Failed;
    QString savedAs; // the path the bytes went to: the file's, or the conflict path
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
// outcome is Failed. Inside a SaveBatch the check is made again just before
// the swap or rename; the outcome returned then is provisional,
// SaveBatch::finish() gives the final one.
SaveOutcome saveOver(const QString& path, const std::optional<std::string>& expected,
                     const std::string& bytes, const QString& conflictPath = {});

// The name for a copy of a note that could not replace its file, e.g.
// "shopping (conflict 2026-12-13 10.42).txt"; while `taken` says a name is in
// use, " 2", " 3"... are added inside the parentheses. `why` names the kind
// of copy: "shopping (unsaved 2026-12-13 10.42).txt" for a rescued one.
QString conflictName(const QString& noteFileName, const QDateTime& when,
                     const std::function<bool(const QString&)>& taken,
                     const QString& why = QStringLiteral("conflict"));
// The same, at the time the program's clock (platform/clock.h) gives.
QString conflictName(const QString& noteFileName, const std::function<bool(const QString&)>& taken);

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
// left alone; the notes are untouched.
void removeUnfinishedSaves(const QString& folder);

// Moves the file (a link itself, not what it leads to) to the desktop's
// trash; where there is no trash, deletes it. False only when the file is
// still there.
bool moveToTrash(const QString& path);

void makeDirectory(const QString& path); // throws on failure
void deleteFile(const QString& path);    // throws on failure

} // namespace tb::store
