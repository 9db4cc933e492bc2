#include "store/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "platform/onerror.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tb::store {

using namespace platform;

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
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QString DirListing::First(const QString& pattern, int attributes) {
    names_.clear();
    next_ = 0;
    const int slash = pattern.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? pattern.left(slash + 1) : QStringLiteral("./");
    const QString namePattern = slash >= 0 ? pattern.mid(slash + 1) : pattern;
    if (namePattern.isEmpty()) return {};

    auto wanted = [attributes](const QFileInfo& info) {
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
        std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }
    return Next();
}

QString DirListing::Next() {
    if (next_ >= names_.size()) return {};
    return names_[next_++];
}

std::optional<std::string> readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return data.toStdString();
}

namespace {

struct PendingSave {
    QByteArray temporary;
    QByteArray target;
};

int g_batchDepth = 0;
std::vector<PendingSave> g_pending;

#ifdef Q_OS_UNIX
QByteArray folderOf(const QByteArray& path) {
    return QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
}

// So that a rename into the folder survives a power cut.
void flushFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the new content beside the file under a name that ends in neither
// the note's extension nor anything the notes folder lists, so a copy left
// by a crash never opens as a note. Returns that name, or nothing.
QByteArray stageBeside(const QByteArray& target, const std::string& bytes, bool flush) {
    QByteArray staged = target + ".tbsave-XXXXXX";
    const int fd = ::mkstemp(staged.data());
    if (fd < 0) return {};
    struct stat st;
    if (::stat(target.constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && flush) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(staged.constData());
        return {};
    }
    return staged;
}

void finishBatch() {
    if (g_pending.empty()) return;
#ifdef __linux__
    // One flush makes every staged file durable before any replaces its note.
    const QByteArray first = folderOf(g_pending.front().target);
    const int sfd = ::open(first.constData(), O_RDONLY | O_DIRECTORY);
    bool flushed = false;
    if (sfd >= 0) {
        flushed = ::syncfs(sfd) == 0;
        ::close(sfd);
    }
    // Files in folders on other file systems need the wider flush.
    for (const PendingSave& p : g_pending)
        if (folderOf(p.target) != first) flushed = false;
    if (!flushed) ::sync();
#else
    ::sync();
#endif
    std::vector<QByteArray> folders;
    for (const PendingSave& p : g_pending) {
        if (::rename(p.temporary.constData(), p.target.constData()) != 0) {
            ::unlink(p.temporary.constData());
            continue;
        }
        const QByteArray folder = folderOf(p.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    g_pending.clear();
    for (const QByteArray& folder : folders)
        flushFolder(folder);
}
#endif

} // namespace

SaveBatch::SaveBatch() {
    ++g_batchDepth;
}

SaveBatch::~SaveBatch() {
#ifdef Q_OS_UNIX
    if (--g_batchDepth == 0) finishBatch();
#else
    --g_batchDepth;
#endif
}

bool writeFileAtomically(const QString& path, const std::string& bytes) {
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(path);
    // Outside a batch the copy is flushed at once and replaces the file now.
    const bool batched = g_batchDepth > 0;
    const QByteArray staged = stageBeside(target, bytes, !batched);
    if (staged.isEmpty()) return false;
    if (batched) {
        // A later save of the same file in this batch supersedes the earlier one.
        for (PendingSave& p : g_pending)
            if (p.target == target) {
                ::unlink(p.temporary.constData());
                p.temporary = staged;
                return true;
            }
        g_pending.push_back({staged, target});
        return true;
    }
    if (::rename(staged.constData(), target.constData()) != 0) {
        ::unlink(staged.constData());
        return false;
    }
    flushFolder(folderOf(target));
    return true;
#else
    // Elsewhere each save stands alone: QSaveFile replaces the file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
#endif
}

void removeUnfinishedSaves(const QString& folder) {
    const QFileInfoList staged = QDir(folder).entryInfoList(
        {QStringLiteral("*.tbsave-??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : staged)
        if (!info.isSymLink()) QFile::remove(info.absoluteFilePath());
}

void makeDirectory(const QString& path) {
    if (!QDir().mkdir(path)) throw RuntimeError(ErrPathAccess);
}

void deleteFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() && !info.isSymLink()) throw RuntimeError(ErrFileNotFound);
    if (!QFile::remove(path)) throw RuntimeError(ErrPathAccess);
}

} // namespace tb::store
