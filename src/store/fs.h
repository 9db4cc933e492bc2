// The system calls behind files.cpp, one implementation per system
// (fs_posix.cpp, fs_windows.cpp; CMake picks one). Paths are the store's
// text form (see pathname.h) with '/' between folders; each implementation
// turns them into the system's own names. Internal to the store.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/files.h"

namespace tb::store::fs {

enum class EntryKind { Missing, File, Folder, Other };

// What is at the path, through links.
EntryKind kindOf(const QString& path);

// Every name in the folder, hidden ones too; nothing when it does not open.
QStringList namesIn(const QString& folder);

// The whole file, or nothing when it does not open or read.
std::optional<std::string> readAll(const QString& path);

bool exists(const QString& path); // through links
std::optional<FileStamp> stampOf(const QString& path);

// Whether there is surely nothing at the path, not even a dangling link.
bool absent(const QString& path);

// The file a path finally leads to, through any chain of symbolic links, so
// a save replaces that file and leaves the links as they are. Nothing for a
// loop or an unreadable link.
std::optional<QString> finalTarget(const QString& path);

// The machine's name, as it goes into staged names, and this process's id.
QString machineName();
std::int64_t processId();
bool processRuns(std::int64_t pid);

// Makes a new file named `prefix` plus six characters, beside `target`, with
// `bytes`, as the system's staged copies are made: hidden where hiding is an
// attribute, with the target's permissions where it has some, flushed to the
// disk when `flush`. Returns its path, or the empty text.
QString stage(const QString& prefix, const QString& target, const std::string& bytes, bool flush);

// Makes every one of these staged copies durable, at as little cost as the
// system allows.
void flushStaged(const std::vector<QString>& staged);

enum class Rename {
    Done,
    Exists,      // something is at the destination (renameNoReplace)
    Missing,     // nothing is at the destination (exchange)
    Unsupported, // the file system cannot do it in one step (exchange)
    Failed
};

// How replaceNote() ended.
enum class Replaced {
    Done,      // `to` holds the copy; `from` is gone
    Unchanged, // `to` is as it was (its old bytes, or still nothing); `from`
               // still holds the copy, which the caller removes
    NoteGone   // the system had moved `to`'s old file away, and neither it nor
               // the copy could take the name again: nothing is at `to`, and
               // `from` holds the note's only bytes on the disk. The caller
               // must keep it (and report the save failed), never remove it.
};

// Puts the staged copy `from` (made by stage()) in place of `to`, replacing
// whatever is there. Whenever it returns, `to` holds either its old bytes or
// the copy's, unless it says NoteGone. A rename does it in one step where the
// system can (POSIX: Done or Unchanged only); Windows's ReplaceFileW, which
// keeps the note's identity, takes several and can fail halfway, with the
// old file already moved to a backup name: then one of the two gets the
// name back before this returns.
Replaced replaceNote(const QString& from, const QString& to);

// Renames without replacing: Done, Exists or Failed. Where the file system
// cannot refuse in the same step, a hard link does, or at worst a look just
// before the rename.
Rename renameNoReplace(const QString& from, const QString& to);

// Swaps two names in one folder in one step, so each file ends up under the
// other's name: Done, Missing (one of them is not there), Unsupported or
// Failed.
Rename exchange(const QString& a, const QString& b);

// Writes the bytes to a new file at `path`, never over an existing one, and
// flushes it; permissions as `like`'s, where the system has them.
bool writeNewFile(const QString& path, const std::string& bytes, const QString& like);

bool remove(const QString& path); // the file or link itself
void flushFile(const QString& path);
// So that a rename into the folder survives a power cut.
void flushFolder(const QString& folder);

// For the clean-up of staged copies: when a regular file (not a link) was
// last written, in seconds since the epoch; nothing for anything else.
std::optional<std::int64_t> regularFileModified(const QString& path);

// As files.h says of moveToTrash.
bool moveToTrash(const QString& path);

bool makeFolder(const QString& path);
bool isFileOrLink(const QString& path); // a file, or a link of any kind

// Whether one name (no folder) fits the file system's limit: 255 bytes on
// Linux, 255 UTF-16 units on Windows.
bool nameFits(const QString& name);

// Why the last call here that failed on this thread failed, in the system's
// own words ("No space left on device"): read from errno or GetLastError()
// at the very point of failure, before any later call can change it. Calls
// that succeed keep it, so a clean-up after a failure does not hide why. A
// call that only answers a question (exists, absent, kindOf, isFileOrLink)
// never sets it. Empty while none has failed.
QString lastFailure();

} // namespace tb::store::fs
