#include "store/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

#include "platform/onerror.h"

#ifdef Q_OS_UNIX
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

namespace {

// What a listing needs to know of an entry: is it there, a file or a folder.
enum class EntryKind { Missing, File, Folder, Other };

EntryKind kindOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0) return EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists()) return EntryKind::Missing;
    if (info.isFile()) return EntryKind::File;
    if (info.isDir()) return EntryKind::Folder;
    return EntryKind::Other;
#endif
}

QStringList namesIn(const QString& folder) {
    QStringList names;
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(nativePath(folder).constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir))
        names << pathFromNative(e->d_name);
    ::closedir(dir);
#else
    names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
#endif
    return names;
}

} // namespace

QString DirListing::First(const QString& pattern, int attributes) {
    names_.clear();
    next_ = 0;
    const int slash = pattern.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? pattern.left(slash + 1) : QStringLiteral("./");
    const QString namePattern = slash >= 0 ? pattern.mid(slash + 1) : pattern;
    if (namePattern.isEmpty()) return {};

    auto wanted = [&](const QString& name) {
        if (name.startsWith(u'.')) return false;
        const EntryKind kind = kindOf(folder + name);
        if (kind == EntryKind::File) return true;
        return (attributes & Directory) && kind == EntryKind::Folder;
    };

    const bool wildcard = namePattern.contains(u'*') || namePattern.contains(u'?');
    if (!wildcard) {
        if (wanted(namePattern)) names_ << namePattern;
    } else {
        for (const QString& name : namesIn(folder))
            if (wildcardMatch(namePattern, name) && wanted(name)) names_ << name;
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

QString conflictName(const QString& noteFileName, const QDateTime& when,
                     const std::function<bool(const QString&)>& taken, const QString& why) {
    const qsizetype dot = noteFileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? noteFileName.left(dot) : noteFileName;
    const QString extension = dot > 0 ? noteFileName.mid(dot) : QString();
    const QString stamp = why + u' ' + when.toString(u"yyyy-MM-dd HH.mm");
    QString name = stem + QStringLiteral(" (") + stamp + u')' + extension;
    for (int n = 2; taken && taken(name); ++n)
        name = stem + QStringLiteral(" (") + stamp + u' ' + QString::number(n) + u')' + extension;
    return name;
}

#ifdef Q_OS_UNIX

namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

std::optional<std::string> readAll(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// So that a rename into the folder survives a power cut.
void flushFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void flushFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a path finally leads to, through any chain of symbolic links, so
// a save replaces that file and leaves the links as they are. Nothing for a
// loop or an unreadable link.
std::optional<QByteArray> finalTarget(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return std::nullopt;
        const QByteArray link(buf, n);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return std::nullopt;
}

// The host part of staged names: the machine's name, kept to characters that
// need no escaping in a file name.
const QByteArray& hostTag() {
    static const QByteArray tag = [] {
        char buf[256] = {};
        QByteArray h;
        if (::gethostname(buf, sizeof buf - 1) == 0) h = QByteArray(buf);
        for (char& c : h)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
                c = '_';
        return h.isEmpty() ? QByteArrayLiteral("localhost") : h.left(64);
    }();
    return tag;
}

constexpr char kStagedMark[] = ".tbsave.";

// A staged copy is named ".<note>.tbsave.<host>.<pid>.XXXXXX": hidden, so the
// listing, file managers and sync tools pass over it, never ending in the
// note's extension, and saying which process on which machine made it.
QByteArray stagedTemplate(const QByteArray& target) {
    return folderOf(target) + "/." + nameOf(target).left(120) + kStagedMark + hostTag() + '.' +
           QByteArray::number(::getpid()) + ".XXXXXX";
}

// Writes the new content beside the file it will replace. Returns its name,
// or nothing.
QByteArray stageBeside(const QByteArray& target, const std::string& bytes, bool flush) {
    QByteArray staged = stagedTemplate(target);
    const int fd = ::mkostemp(staged.data(), O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    if (::stat(target.constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = writeAll(fd, bytes);
    if (ok && flush) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(staged.constData());
        return {};
    }
    return staged;
}

// Renames without replacing: 0, EEXIST when something is at `to`, or another
// error. Where the file system cannot do it in one step, a hard link does;
// where it has no hard links either, a look just before the rename.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Puts a staged copy at a new path, never over an existing file; across file
// systems, by writing the bytes to a file created there for the purpose.
bool placeAsNewFile(const QByteArray& staged, const QByteArray& dest, const std::string& bytes) {
    int err = renameNoReplace(staged, dest);
    if (err == 0) {
        flushFile(dest);
        flushFolder(folderOf(dest));
        return true;
    }
    if (err != EEXIST) {
        struct stat st;
        const mode_t mode = ::stat(staged.constData(), &st) == 0 ? (st.st_mode & 07777) : 0666;
        const int fd = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
            if (::close(fd) != 0) ok = false;
            if (ok) {
                ::unlink(staged.constData());
                flushFolder(folderOf(dest));
                return true;
            }
            ::unlink(dest.constData());
        }
    }
    ::unlink(staged.constData());
    return false;
}

// Whether the file holds exactly `expected`; with nothing expected, whether
// there is no file. A file that cannot be read does not hold what was seen.
bool stillHolds(const QByteArray& target, const std::optional<std::string>& expected) {
    if (!expected) {
        struct stat st;
        return ::lstat(target.constData(), &st) != 0 && errno == ENOENT;
    }
    const std::optional<std::string> now = readAll(target);
    return now && *now == *expected;
}

struct PendingSave {
    QString path; // as the caller gave it
    QByteArray temporary;
    QByteArray target; // the file the path leads to
    std::string bytes; // kept so a later save in the batch can check against it
    bool checked = false;
    std::optional<std::string> expected;
    QString conflictPath;
};

int g_batchDepth = 0;
std::vector<PendingSave> g_pending;

SaveOutcome divert(const PendingSave& p) {
    if (p.conflictPath.isEmpty()) {
        ::unlink(p.temporary.constData());
        return {SaveOutcome::Changed, {}};
    }
    if (!placeAsNewFile(p.temporary, nativePath(p.conflictPath), p.bytes))
        return {SaveOutcome::Failed, {}};
    return {SaveOutcome::Changed, p.conflictPath};
}

// The last step of a save whose copy is staged: check (if asked), then
// rename at once. The caller flushes the target's folder after a Saved.
SaveOutcome putInPlace(const PendingSave& p) {
    if (p.checked && !p.expected) {
        // Nothing was there: the rename itself refuses to replace a newcomer.
        const int err = renameNoReplace(p.temporary, p.target);
        if (err == 0) return {SaveOutcome::Saved, p.path};
        if (err == EEXIST) return divert(p);
        ::unlink(p.temporary.constData());
        return {SaveOutcome::Failed, {}};
    }
    if (p.checked && !stillHolds(p.target, p.expected)) return divert(p);
    if (::rename(p.temporary.constData(), p.target.constData()) != 0) {
        ::unlink(p.temporary.constData());
        return {SaveOutcome::Failed, {}};
    }
    return {SaveOutcome::Saved, p.path};
}

std::vector<SaveBatch::Result> finishBatch() {
    std::vector<SaveBatch::Result> results;
    if (g_pending.empty()) return results;
    std::vector<PendingSave> pending;
    pending.swap(g_pending);
#ifdef __linux__
    // One flush makes every staged file durable before any replaces its note.
    const QByteArray first = folderOf(pending.front().target);
    const int sfd = ::open(first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool flushed = false;
    if (sfd >= 0) {
        flushed = ::syncfs(sfd) == 0;
        ::close(sfd);
    }
    // Files in folders on other file systems need the wider flush.
    for (const PendingSave& p : pending)
        if (folderOf(p.target) != first) flushed = false;
    if (!flushed) ::sync();
#else
    ::sync();
#endif
    std::vector<QByteArray> folders;
    for (const PendingSave& p : pending) {
        const SaveOutcome outcome = putInPlace(p);
        results.push_back({p.path, outcome});
        if (outcome.kind != SaveOutcome::Saved) continue;
        const QByteArray folder = folderOf(p.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const QByteArray& folder : folders)
        flushFolder(folder);
    return results;
}

SaveOutcome save(const QString& path, bool checked, const std::optional<std::string>& expected,
                 const std::string& bytes, const QString& conflictPath) {
    const std::optional<QByteArray> target = finalTarget(nativePath(path));
    if (!target) return {SaveOutcome::Failed, {}};
    // Outside a batch the copy is flushed at once and replaces the file now.
    const bool batched = g_batchDepth > 0;
    PendingSave p{
        path,        stageBeside(*target, bytes, !batched), *target, bytes, checked, expected,
        conflictPath};
    if (p.temporary.isEmpty()) return {SaveOutcome::Failed, {}};
    if (!batched) {
        const SaveOutcome outcome = putInPlace(p);
        if (outcome.kind == SaveOutcome::Saved) flushFolder(folderOf(p.target));
        return outcome;
    }
    const auto earlier = std::find_if(g_pending.begin(), g_pending.end(),
                                      [&](const PendingSave& e) { return e.target == p.target; });
    if (earlier != g_pending.end()) {
        // The file will hold the earlier save's bytes, so that is what this
        // save is checked against now; the earlier save's own check, against
        // the file, is still made at the end. The later save wins.
        if (checked && earlier->bytes != expected) return divert(p);
        ::unlink(earlier->temporary.constData());
        earlier->path = p.path;
        earlier->temporary = p.temporary;
        earlier->bytes = bytes;
        earlier->conflictPath = conflictPath;
        if (!checked) earlier->checked = false;
        return {SaveOutcome::Saved, path};
    }
    if (checked && !stillHolds(p.target, expected)) return divert(p);
    g_pending.push_back(std::move(p));
    return {SaveOutcome::Saved, path};
}

} // namespace

SaveBatch::SaveBatch() {
    ++g_batchDepth;
}

SaveBatch::~SaveBatch() {
    if (!finished_) finish();
}

std::vector<SaveBatch::Result> SaveBatch::finish() {
    if (finished_) return {};
    finished_ = true;
    if (--g_batchDepth > 0) return {};
    return finishBatch();
}

std::optional<std::string> readWholeFile(const QString& path) {
    return readAll(nativePath(path));
}

bool fileExists(const QString& path) {
    struct stat st;
    return ::stat(nativePath(path).constData(), &st) == 0;
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.size = st.st_size;
    s.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

bool writeFileAtomically(const QString& path, const std::string& bytes) {
    return save(path, false, std::nullopt, bytes, {}).kind == SaveOutcome::Saved;
}

SaveOutcome saveOver(const QString& path, const std::optional<std::string>& expected,
                     const std::string& bytes, const QString& conflictPath) {
    return save(path, true, expected, bytes, conflictPath);
}

namespace {

struct StagedOrigin {
    bool known = false; // names from older versions say nothing of their maker
    QByteArray host;
    pid_t pid = 0;
};

std::optional<StagedOrigin> stagedOrigin(const QByteArray& name) {
    // Older versions: "<note>.tbsave-XXXXXX".
    const qsizetype legacy = name.size() - 14;
    if (legacy > 0 && name.mid(legacy, 8) == ".tbsave-") return StagedOrigin{};
    if (!name.startsWith('.')) return std::nullopt;
    const qsizetype mark = name.lastIndexOf(kStagedMark);
    if (mark < 0) return std::nullopt;
    const QByteArray rest = name.mid(mark + qsizetype(sizeof kStagedMark) - 1);
    const qsizetype r = rest.lastIndexOf('.');
    if (r < 0 || rest.size() - r - 1 != 6) return std::nullopt;
    const QByteArray head = rest.left(r);
    const qsizetype q = head.lastIndexOf('.');
    if (q <= 0) return std::nullopt;
    bool ok = false;
    const qlonglong pid = head.mid(q + 1).toLongLong(&ok);
    if (!ok || pid <= 0) return std::nullopt;
    return StagedOrigin{true, head.left(q), static_cast<pid_t>(pid)};
}

bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

void removeUnfinishedSaves(const QString& folder) {
    // A save takes a moment; a copy an hour old belongs to no save still running.
    constexpr time_t kStaleSeconds = 60 * 60;
    const QByteArray dir = nativePath(folder);
    const time_t now = ::time(nullptr);
    for (const QString& name : namesIn(folder)) {
        const QByteArray raw = nativePath(name);
        const std::optional<StagedOrigin> origin = stagedOrigin(raw);
        if (!origin) continue;
        const QByteArray path = dir + '/' + raw;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool stale = now - st.st_mtim.tv_sec > kStaleSeconds;
        const bool orphaned =
            origin->known && origin->host == hostTag() && !processRuns(origin->pid);
        if (stale || orphaned) ::unlink(path.constData());
    }
}

namespace {

#ifndef Q_OS_DARWIN
// The freedesktop home trash, for names Qt cannot handle: the file is renamed
// into Trash/files and its original place recorded in Trash/info, so the
// desktop's trash can put it back.
bool moveToHomeTrash(const QByteArray& file) {
    const QByteArray trash =
        nativePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Trash"));
    const QByteArray files = trash + "/files", info = trash + "/info";
    for (const QByteArray& d : {trash, files, info})
        if (::mkdir(d.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat fileSt, trashSt;
    if (::lstat(file.constData(), &fileSt) != 0 || ::stat(files.constData(), &trashSt) != 0 ||
        fileSt.st_dev != trashSt.st_dev)
        return false;
    QByteArray absolute = file;
    if (!absolute.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return false;
        absolute = QByteArray(cwd) + '/' + file;
    }
    const QByteArray base = nameOf(file);
    for (int n = 1; n < 1000; ++n) {
        const QByteArray name = n == 1 ? base : base + '.' + QByteArray::number(n);
        const QByteArray infoPath = info + '/' + name + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const std::string record =
            ("[Trash Info]\nPath=" + absolute.toPercentEncoding("/") +
             "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n")
                .toStdString();
        bool ok = writeAll(fd, record);
        if (::close(fd) != 0) ok = false;
        if (ok && ::rename(file.constData(), (files + '/' + name).constData()) == 0) return true;
        ::unlink(infoPath.constData());
        return false;
    }
    return false;
}
#endif

} // namespace

bool moveToTrash(const QString& path) {
    const QByteArray file = nativePath(path);
    struct stat st;
    if (::lstat(file.constData(), &st) != 0) return errno == ENOENT;
    bool trashed = false;
    // Qt makes the trash but not the data folder it lives in, which a fresh
    // account may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!hasEscapedBytes(path)) {
        trashed = QFile::moveToTrash(path);
    } else {
#ifndef Q_OS_DARWIN
        trashed = moveToHomeTrash(file);
#endif
    }
    if (!trashed && !S_ISDIR(st.st_mode)) ::unlink(file.constData());
    return ::lstat(file.constData(), &st) != 0 && errno == ENOENT;
}

void makeDirectory(const QString& path) {
    if (::mkdir(nativePath(path).constData(), 0777) != 0) throw RuntimeError(ErrPathAccess);
}

void deleteFile(const QString& path) {
    const QByteArray file = nativePath(path);
    struct stat st;
    const bool isLink = ::lstat(file.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool isFile = ::stat(file.constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (!isFile && !isLink) throw RuntimeError(ErrFileNotFound);
    if (::unlink(file.constData()) != 0) throw RuntimeError(ErrPathAccess);
}

#else // not Unix: Qt's file classes take every name the system has.

namespace {
int g_batchDepth = 0;

bool holds(const QString& path, const std::optional<std::string>& expected) {
    if (!expected) return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    const std::optional<std::string> now = readWholeFile(path);
    return now && *now == *expected;
}

bool writeWhole(const QString& path, const std::string& bytes, bool newOnly) {
    QFile probe(path);
    if (newOnly && probe.exists()) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
} // namespace

// Elsewhere each save stands alone: QSaveFile replaces the file whole.
SaveBatch::SaveBatch() {
    ++g_batchDepth;
}
SaveBatch::~SaveBatch() {
    if (!finished_) finish();
}
std::vector<SaveBatch::Result> SaveBatch::finish() {
    if (!finished_) --g_batchDepth;
    finished_ = true;
    return {};
}

std::optional<std::string> readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return data.toStdString();
}

bool fileExists(const QString& path) {
    return QFileInfo::exists(path);
}

std::optional<FileStamp> stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    FileStamp s;
    s.size = info.size();
    s.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return s;
}

bool writeFileAtomically(const QString& path, const std::string& bytes) {
    return writeWhole(path, bytes, false);
}

SaveOutcome saveOver(const QString& path, const std::optional<std::string>& expected,
                     const std::string& bytes, const QString& conflictPath) {
    if (holds(path, expected))
        return writeWhole(path, bytes, !expected) ? SaveOutcome{SaveOutcome::Saved, path}
                                                  : SaveOutcome{SaveOutcome::Failed, {}};
    if (conflictPath.isEmpty()) return {SaveOutcome::Changed, {}};
    if (!writeWhole(conflictPath, bytes, true)) return {SaveOutcome::Failed, {}};
    return {SaveOutcome::Changed, conflictPath};
}

void removeUnfinishedSaves(const QString&) {
    // QSaveFile cleans up after itself; nothing is staged under our names here.
}

bool moveToTrash(const QString& path) {
    if (!QFile::moveToTrash(path)) QFile::remove(path);
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

void makeDirectory(const QString& path) {
    if (!QDir().mkdir(path)) throw RuntimeError(ErrPathAccess);
}

void deleteFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() && !info.isSymLink()) throw RuntimeError(ErrFileNotFound);
    if (!QFile::remove(path)) throw RuntimeError(ErrPathAccess);
}

#endif

} // namespace tb::store
