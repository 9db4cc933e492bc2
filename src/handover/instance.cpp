#include "handover/instance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QSysInfo>
#include <cstdio>
#include <memory>

#include "platform/localserver.h"
#include "platform/privatedir.h"
#include "store/folderkey.h"

namespace tb::handover {

namespace {

std::unique_ptr<QLockFile> held;
QString heldPath;

// 64 bits of the key are plenty to tell one user's notes folders apart, and
// short names keep the socket's path short.
constexpr qsizetype kNameLength = 16;
constexpr qsizetype kMachineLength = 8;

// This machine's name as QLockFile writes it, which is not QSysInfo's
// spelling on every system: read back from a lock of our own.
QString lockHostName(const QString& lockPath) {
    QLockFile probe(lockPath + QStringLiteral(".host"));
    qint64 pid = 0;
    QString host, app;
    if (!probe.tryLock(0) || !probe.getLockInfo(&pid, &host, &app)) return {};
    return host;
}

QString lockError(const QLockFile& lock, const QString& path) {
    const QString why = lock.error() == QLockFile::PermissionError
                            ? QStringLiteral("no permission to write it")
                            : QStringLiteral("it cannot be written");
    return QStringLiteral("the lock %1 cannot be taken: %2").arg(path, why);
}

// Whether the lock file at `path` names this process.
bool namesThisProcess(const QString& path) {
    QLockFile reader(path);
    qint64 pid = 0;
    QString host, app;
    return reader.getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid();
}

} // namespace

InstanceFiles instanceFilesFor(const QString& notesFolder) {
    const platform::PrivateDirectory folder = platform::userPrivateDirectory();
    InstanceFiles files;
    if (folder.path.isEmpty()) {
        files.error = folder.error;
        return files;
    }
    // One per machine as well: a home shared over the network carries the
    // folder to other machines, where neither the socket nor the process a
    // lock names can be reached, and a lock left by one that crashed would
    // never be seen as stale. The machine's id, not its name, which DHCP
    // may change while the program runs.
    QString name = store::notesFolderKey(notesFolder).left(kNameLength);
    const QByteArray machine = QSysInfo::machineUniqueId().left(kMachineLength);
    if (!machine.isEmpty()) name += u'-' + QString::fromLatin1(machine);
    files.lock = folder.path + u'/' + name + QStringLiteral(".lock");
    files.socket = platform::localServerName(folder.path, name);
    return files;
}

QString lockPathFor(const QString& notesFolder) {
    return instanceFilesFor(notesFolder).lock;
}

bool claimNotesFolder(const QString& notesFolder, QString* why) {
    // Not in or beside the notes folder: a sync tool would carry the lock to
    // other machines, and the folder may be read-only.
    const InstanceFiles files = instanceFilesFor(notesFolder);
    QString error = files.error;
    if (error.isEmpty()) {
        auto lock = std::make_unique<QLockFile>(files.lock);
        // Only a lock whose process is gone is stale; a busy copy keeps its claim.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            held = std::move(lock);
            heldPath = files.lock;
            return true;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            error = lockError(*lock, files.lock);
        } else {
            // A lock left by a copy that was killed, whose process id is now
            // this process's own (ids are handed out again after a
            // restart): QLockFile takes it for a live copy, and this one
            // would wait on itself for ever. While this process holds no
            // lock, it is stale.
            qint64 pid = 0;
            QString host, app;
            if (held || !lock->getLockInfo(&pid, &host, &app) ||
                pid != QCoreApplication::applicationPid() || host != lockHostName(files.lock) ||
                !lock->removeStaleLockFile() || !lock->tryLock(0))
                return false;
            held = std::move(lock);
            heldPath = files.lock;
            return true;
        }
    }
    if (why) *why = error;
    return false;
}

void releaseNotesFolder() {
    held.reset();
    heldPath.clear();
}

ClaimKeeper::ClaimKeeper(const InstanceFiles& files, std::function<bool()> listenAgain,
                         QObject* parent)
    : QObject(parent), files_(files), listenAgain_(std::move(listenAgain)),
      watcher_(new QFileSystemWatcher(this)) {
    // Only when the private folder changes: a running copy wakes for nothing
    // else. (A home on a network share that sends no change notices goes
    // unwatched; the lock itself still holds there.)
    if (!files_.lock.isEmpty()) watcher_->addPath(QFileInfo(files_.lock).absolutePath());
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { check(); });
}

bool ClaimKeeper::check() {
    if (lost_) return false;
    if (!held || heldPath != files_.lock) return true; // nothing of ours to keep
    if (!QFileInfo::exists(files_.lock)) {
        // Made again: QLockFile cannot lock a file it has already let go.
        // The old one is left unreleased, for releasing it would remove
        // the new file by its name; it holds only a file no longer there.
        auto lock = std::make_unique<QLockFile>(files_.lock);
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            (void)held.release();
            held = std::move(lock);
        }
    }
    if (!namesThisProcess(files_.lock)) {
        lost_ = true;
        std::fprintf(stderr,
                     "tackbloom: the lock %s was removed and another copy of the program took "
                     "the notes folder meanwhile\n",
                     qPrintable(files_.lock));
        return false;
    }
    if (!files_.socket.isEmpty() && !QFileInfo::exists(files_.socket) && listenAgain_)
        listenAgain_();
    return true;
}

} // namespace tb::handover
