// Files and folders as the program uses them.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace tb::store {

enum DirAttributes { Normal = 0, Directory = 16 };

// Names in a folder matching a wildcard ("*", "?"; letter case ignored), one
// per call, then the empty text. Ordinary files only, unless Directory asks
// for folders too; hidden files never. The names come sorted without regard
// to case, so every start sees the same order.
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

// Replaces the file with exactly these bytes, so that a failure at any point
// leaves the previous content whole. The temporary file's name does not end
// in the original's extension. False when nothing was written.
bool writeFileAtomically(const QString& path, const std::string& bytes);

// While a SaveBatch lives, writeFileAtomically only writes each new content
// beside its file; when the batch ends, one flush of the file system makes
// them all durable and each then replaces its file. Saving many files costs
// two disk flushes instead of two per file, and each file is still either
// its old or its new content whatever happens.
class SaveBatch {
  public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};

// Removes the staged copies a save left behind when the program was killed
// before it could put them in place; the notes themselves are untouched.
void removeUnfinishedSaves(const QString& folder);

void makeDirectory(const QString& path); // throws on failure
void deleteFile(const QString& path);    // throws on failure

} // namespace tb::store
