/*
 * Matches file names against wildcards, lists a folder's entries one name at a time, and reads,
 * writes, makes and deletes files and folders. DirListing::First fills a sorted list of names from
 * a pattern and returns the first, and Next hands out the rest from the same list, so every First
 * starts a new listing. Reads and writes report failure by their return value, while making a
 * folder and deleting a file throw RuntimeError.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/onerror.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tb::platform {

// '?' takes any one character and '*' any run. On a mismatch the matcher goes back to the last '*'
// and lets it take one more character: for "a*c" against "abc", the '*' first takes nothing, 'b'
// fails against 'c', then the '*' takes 'b' and 'c' matches.
bool wildcardMatch(const QString& pattern, const QString& name) {
    // Iterative matcher with one backtrack point for the last '*'.
    int p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

// A pattern without '/' is looked up in "./", and a pattern ending in '/' gives no names at all.
QString DirListing::First(const QString& pattern, int attributes) {
    names_.clear();
    next_ = 0;
    const int slash = pattern.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? pattern.left(slash + 1) : QStringLiteral("./");
    const QString namePattern = slash >= 0 ? pattern.mid(slash + 1) : pattern;
    if (namePattern.isEmpty()) return {};

    auto wanted = [attributes](const QFileInfo& info) {
        // Names starting with a dot and hidden entries are never listed. Folders are listed only
        // when attributes has the Directory bit.
        if (info.fileName().startsWith(u'.') || info.isHidden()) return false;
        if (info.isFile()) return true;
        return (attributes & Directory) && info.isDir();
    };

    const bool wildcard = namePattern.contains(u'*') || namePattern.contains(u'?');
    if (!wildcard) {
        QFileInfo info(folder + namePattern);
        if (info.exists() && wanted(info)) names_ << info.fileName();
    } else {
        QDir dir(folder);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& info : entries)
            if (wildcardMatch(namePattern, info.fileName()) && wanted(info))
                names_ << info.fileName();
        // Case-insensitive order, with a case-sensitive tie-break so that "a" and "A" always come
        // in the same order.
        std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }
    return Next();
}

QString DirListing::Next() {
    // An empty string marks the end of the listing.
    if (next_ >= names_.size()) return {};
    return names_[next_++];
}

std::optional<std::string> readWholeFile(const QString& path) {
    QFile f(path);
    // Any open or read failure gives nullopt rather than partial bytes.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return data.toStdString();
}

bool writeFileAtomically(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary file and renames it over path only on commit, so path holds
    // either the old content or the new one. cancelWriting leaves the old content in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        f.cancelWriting();
        return false;
    }
#ifdef Q_OS_UNIX
    // The data must be on the disk before the rename makes it the note.
    if (!f.flush() || ::fsync(f.handle()) != 0) {
        f.cancelWriting();
        return false;
    }
#endif
    if (!f.commit()) return false;
#ifdef Q_OS_UNIX
    // And the rename itself must survive a power cut.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Syncing the folder is best effort: a failure here still returns true, because the commit has
    // already succeeded.
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    return true;
}

void makeDirectory(const QString& path) {
    // QDir::mkdir returns false when the folder already exists or its parent is missing, and both
    // cases throw ErrPathAccess.
    if (!QDir().mkdir(path)) throw RuntimeError(ErrPathAccess);
}

void deleteFile(const QString& path) {
    QFileInfo info(path);
    // A folder throws ErrFileNotFound, while a symbolic link is removed even when it dangles.
    if (!info.isFile() && !info.isSymLink()) throw RuntimeError(ErrFileNotFound);
    if (!QFile::remove(path)) throw RuntimeError(ErrPathAccess);
}

} // namespace tb::platform
