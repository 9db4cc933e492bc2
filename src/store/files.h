// Files and folders as the program uses them.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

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

// The most a file may hold to open as a note: far above anything typed, so
// only a file that is no note (a sync tool's disk image, a sparse file)
// meets it, and reading it whole would stall the program or exhaust memory.
constexpr std::int64_t kMostNoteBytes = std::int64_t(32) << 20;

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

// Moves the file (a link itself, not what it leads to) to the desktop's
// trash; where there is no trash, deletes it. False only when the file is
// still there.
bool moveToTrash(const QString& path);

void makeDirectory(const QString& path); // throws on failure
void deleteFile(const QString& path);    // throws on failure

} // namespace tb::store
