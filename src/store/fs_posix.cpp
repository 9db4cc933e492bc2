// The store's file system calls on POSIX systems. Names are bytes here:
// every path goes through nativePath(), never through Qt's file classes,
// which cannot open names that are not UTF-8.
#include "store/fs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/syscall.h>
#endif

#include "platform/clock.h"
#include "store/pathname.h"

namespace tb::store::fs {

namespace {

// Gives the parent folder of a byte path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives
// ".". Link targets are resolved against it, and staged files are grouped by it.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Loops because write may take fewer bytes than asked. An interrupted call (EINTR) is retried; any
// other error, or a write of zero bytes, returns false.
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

#ifdef __linux__
// Flags of renameat2(2); called through syscall() since older C libraries
// have no wrapper for it.
constexpr unsigned kRenameNoReplace = 1u << 0;
constexpr unsigned kRenameExchange = 1u << 1;

// Returns the raw system call result: 0 on success, or -1 with errno set, so callers read errno
// right after it.
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
#endif

// Why the last failing call failed, kept at the point of failure.
thread_local QString g_failure;

// Keeps errno's reason; false, for the caller to return.
bool failed(int error = errno) {
    // The default argument reads errno at the call, so failed() must follow the failing call at
    // once. The text stays for this thread until the next failure replaces it.
    g_failure = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace

// stat follows links, so a link to a file counts as File and a dangling link as Missing. Any stat
// error, not only a missing entry, gives Missing.
EntryKind kindOf(const QString& path) {
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0) return EntryKind::Missing;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

// Returns bare names, without the folder. A folder that cannot be opened gives an empty list and
// keeps no reason.
QStringList namesIn(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(nativePath(folder).constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names << pathFromNative(name);
    }
    ::closedir(dir);
    return names;
}

// Reads until end of file rather than trusting the size. The fstat size only reserves space, so a
// file that grows or shrinks meanwhile still yields exactly what read returned.
std::optional<std::string> readAll(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed();
        return std::nullopt;
    }
    std::string data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed();
            ::close(fd);
            return std::nullopt;
        }
        // A zero read is end of file, so an empty file gives an empty string, which is distinct
        // from nullopt on failure.
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

bool exists(const QString& path) {
    struct stat st;
    return ::stat(nativePath(path).constData(), &st) == 0;
}

// The modification time is in nanoseconds since the epoch: tv_sec 2 and tv_nsec 500 give
// 2000000500. Inode and device differ for a different file even when size and time are equal.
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

// Uses lstat, so a dangling link is not absent. The result is true only for ENOENT; a permission
// or other error does not count as absent.
bool absent(const QString& path) {
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) != 0 && errno == ENOENT;
}

// Follows links by hand for up to 40 hops and returns the first path that is not a link or cannot
// be lstat-ed. A relative target is joined to the link's own folder: link "d/l" pointing to "x"
// continues at "d/x". A longer chain gives nullopt, as does a target that cannot be read.
std::optional<QString> finalTarget(const QString& start) {
    QByteArray path = nativePath(start);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return pathFromNative(std::string_view(path.constData(), std::size_t(path.size())));
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
        // readlink adds no terminator and truncates without saying so, so a result that fills the
        // buffer is treated as unreadable.
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return std::nullopt;
        const QByteArray link(buf, n);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return std::nullopt;
}

// The zeroed buffer and the size minus one keep a terminator even when gethostname truncates the
// name.
QString machineName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return pathFromNative(buf);
}

std::int64_t processId() {
    return ::getpid();
}

// Signal 0 only checks that the process exists. EPERM means it exists but may not be signalled, so
// it still counts as running.
bool processRuns(std::int64_t pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Creates a fresh file named prefix plus the six characters mkostemp fills in. It takes the
// target's permission bits if the target exists, else 0666 minus the umask. Returns the new path,
// or an empty string with the reason kept; on failure the partial file is unlinked.
QString stage(const QString& prefix, const QString& target, const std::string& bytes, bool flush) {
    QByteArray staged = nativePath(prefix) + "XXXXXX";
    const int fd = ::mkostemp(staged.data(), O_CLOEXEC);
    if (fd < 0) {
        failed();
        return {};
    }
    struct stat st;
    if (::stat(nativePath(target).constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The umask can be read only by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // failed() returns false, so `x || failed()` stays true on success and records the reason
    // otherwise. A close error is recorded only when nothing failed earlier, which keeps the first
    // reason.
    bool ok = writeAll(fd, bytes) || failed();
    if (ok && flush) ok = ::fsync(fd) == 0 || failed();
    if (::close(fd) != 0) ok = ok && failed();
    if (!ok) {
        ::unlink(staged.constData());
        return {};
    }
    return pathFromNative(std::string_view(staged.constData(), std::size_t(staged.size())));
}

// Collects the distinct folders of the staged files. On Linux, when there is a single folder,
// syncfs flushes just its file system. Several folders, an open or syncfs error, or another system
// fall back to sync(), which flushes everything.
void flushStaged(const std::vector<QString>& staged) {
    if (staged.empty()) return;
    std::vector<QByteArray> folders;
    for (const QString& s : staged) {
        const QByteArray folder = folderOf(nativePath(s));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
#ifdef __linux__
    // One flush of the file system holding them all, when there is only one.
    if (folders.size() == 1) {
        const int fd = ::open(folders.front().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (flushed) return;
    }
#endif
    ::sync();
}

// rename replaces an existing destination. On failure the reason is kept and the note is reported
// Unchanged.
Replaced replaceNote(const QString& from, const QString& to) {
    // One step: the note is either the old file or the copy.
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) == 0) return Replaced::Done;
    failed();
    return Replaced::Unchanged;
}

// On Linux, renameat2 with no-replace is tried first. EINVAL, ENOSYS or ENOTSUP (a kernel or file
// system without it) fall through to link plus unlink: link refuses an existing name, and the old
// name is removed only after the new one exists.
Rename renameNoReplace(const QString& fromPath, const QString& toPath) {
    const QByteArray from = nativePath(fromPath), to = nativePath(toPath);
#ifdef __linux__
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), kRenameNoReplace) == 0)
        return Rename::Done;
    if (errno == EEXIST) return Rename::Exists;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        failed();
        return Rename::Failed;
    }
#endif
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Rename::Done;
    }
    if (errno == EEXIST) return Rename::Exists;
    // When link fails for another reason, any entry already at the destination, even a dangling
    // link, is reported as Exists before a plain rename is tried.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) return Rename::Exists;
    if (::rename(from.constData(), to.constData()) == 0) return Rename::Done;
    failed();
    return Rename::Failed;
}

// Swaps the two names in one step with renameat2 exchange, and only when both are in the same
// folder. Different folders, or a system other than Linux, give Unsupported.
Rename exchange(const QString& a, const QString& b) {
#ifdef __linux__
    const QByteArray first = nativePath(a), second = nativePath(b);
    const QByteArray folder = folderOf(second);
    if (folderOf(first) != folder) return Rename::Unsupported;
    // Both names relative to one open folder, so they are swapped in the
    // same folder even if it is renamed meanwhile.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        failed();
        return Rename::Failed;
    }
    const int r =
        renameat2(dir, nameOf(first).constData(), dir, nameOf(second).constData(), kRenameExchange);
    // errno is saved before close, which could change it.
    const int err = errno;
    ::close(dir);
    if (r == 0) return Rename::Done;
    if (err == ENOENT) return Rename::Missing;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) return Rename::Unsupported;
    failed(err);
    return Rename::Failed;
#else
    (void)a;
    (void)b;
    return Rename::Unsupported;
#endif
}

// O_EXCL makes creation fail when the name exists, so nothing is overwritten. The mode copies the
// permission bits of `like`, or 0666 when it cannot be stat-ed, and the umask reduces either one.
// The data is fsynced before success; on any failure the new file is removed.
bool writeNewFile(const QString& path, const std::string& bytes, const QString& like) {
    const QByteArray dest = nativePath(path);
    struct stat st;
    const mode_t mode =
        ::stat(nativePath(like).constData(), &st) == 0 ? (st.st_mode & 07777) : 0666;
    const int fd = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return failed();
    bool ok = (writeAll(fd, bytes) && ::fsync(fd) == 0) || failed();
    if (::close(fd) != 0) ok = ok && failed();
    if (!ok) ::unlink(dest.constData());
    return ok;
}

bool remove(const QString& path) {
    return ::unlink(nativePath(path).constData()) == 0 || failed();
}

// Best effort: a failed open or fsync is ignored and keeps no reason.
void flushFile(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Best effort like flushFile. fsync of a folder commits its entries, such as names made by rename.
void flushFolder(const QString& folder) {
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Uses lstat, so a link, even one to a file, gives nullopt. Only whole seconds are returned; the
// nanoseconds are dropped.
std::optional<std::int64_t> regularFileModified(const QString& path) {
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::int64_t(st.st_mtim.tv_sec);
}

namespace {

#ifndef Q_OS_DARWIN
// The freedesktop home trash: the file is renamed into Trash/files and its
// original place and the time recorded in Trash/info, so the desktop's trash
// can put it back.
enum class Trashed { Yes, OtherFileSystem, No };

// Creates Trash, files and info with mode 0700 where they are missing. A file on another device
// than Trash/files gives OtherFileSystem, since rename cannot cross file systems.
Trashed moveToHomeTrash(const QByteArray& file) {
    const QByteArray trash =
        nativePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Trash"));
    const QByteArray files = trash + "/files", info = trash + "/info";
    for (const QByteArray& d : {trash, files, info})
        if (::mkdir(d.constData(), 0700) != 0 && errno != EEXIST) return Trashed::No;
    struct stat fileSt, trashSt;
    if (::lstat(file.constData(), &fileSt) != 0 || ::stat(files.constData(), &trashSt) != 0)
        return Trashed::No;
    if (fileSt.st_dev != trashSt.st_dev) return Trashed::OtherFileSystem;
    QByteArray absolute = file;
    if (!absolute.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return Trashed::No;
        absolute = QByteArray(cwd) + '/' + file;
    }
    const QByteArray base = nameOf(file);
    // Tries name, name.2, name.3, and so on up to 999. The info file is created with O_EXCL before
    // the move, so it reserves the name under files.
    for (int n = 1; n < 1000; ++n) {
        const QByteArray name = n == 1 ? base : base + '.' + QByteArray::number(n);
        const QByteArray infoPath = info + '/' + name + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Trashed::No;
        }
        // Local time, to the second: what file managers read back to show
        // when the file was deleted.
        const QByteArray when =
            platform::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss").toUtf8();
        // The path is percent-encoded with slashes kept: "/a b" becomes "/a%20b".
        const std::string record = ("[Trash Info]\nPath=" + absolute.toPercentEncoding("/") +
                                    "\nDeletionDate=" + when + "\n")
                                       .toStdString();
        bool ok = writeAll(fd, record);
        if (::close(fd) != 0) ok = false;
        if (ok && ::rename(file.constData(), (files + '/' + name).constData()) == 0)
            return Trashed::Yes;
        ::unlink(infoPath.constData());
        return Trashed::No;
    }
    return Trashed::No;
}
#endif

} // namespace

// An entry already missing counts as success. The result is true exactly when the path no longer
// exists at the end. Names with escaped bytes skip QFile::moveToTrash, since Qt cannot open them.
bool moveToTrash(const QString& path) {
    const QByteArray file = nativePath(path);
    struct stat st;
    if (::lstat(file.constData(), &st) != 0) return errno == ENOENT;
    bool trashed = false;
    // The trash lives in the data folder, which a fresh account may not
    // have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#ifndef Q_OS_DARWIN
    // The home trash is written here, so its date is the program's clock.
    // Qt's trash serves only files on other file systems (their own trash
    // folder): where the home trash cannot be made, Qt 6.4 makes "files" and
    // "info" in the working folder instead.
    const Trashed home = moveToHomeTrash(file);
    trashed = home == Trashed::Yes;
    if (home == Trashed::OtherFileSystem && !hasEscapedBytes(path))
        trashed = QFile::moveToTrash(path);
#else
    if (!hasEscapedBytes(path)) trashed = QFile::moveToTrash(path);
#endif
    // When every trash fails, a file or link is deleted outright. A folder is left in place, and
    // the final lstat then reports false.
    if (!trashed && !S_ISDIR(st.st_mode)) ::unlink(file.constData());
    return ::lstat(file.constData(), &st) != 0 && errno == ENOENT;
}

bool makeFolder(const QString& path) {
    return ::mkdir(nativePath(path).constData(), 0777) == 0;
}

// The link test uses lstat and the file test uses stat, which follows links. The result is true
// for a regular file, a link to one, and any link, dangling or not.
bool isFileOrLink(const QString& path) {
    const QByteArray file = nativePath(path);
    struct stat st;
    const bool isLink = ::lstat(file.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool isFile = ::stat(file.constData(), &st) == 0 && S_ISREG(st.st_mode);
    return isFile || isLink;
}

// Measured in native bytes, because NAME_MAX limits the bytes of one name. A name of few
// characters can still be too long when they take many bytes each.
bool nameFits(const QString& name) {
    return nativePath(name).size() <= NAME_MAX;
}

// Per thread: the reason for this thread's last failure, or empty if none was recorded.
QString lastFailure() {
    return g_failure;
}

} // namespace tb::store::fs
