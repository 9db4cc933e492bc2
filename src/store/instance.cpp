#include "store/instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

#include "platform/localserver.h"
#include "platform/privatedir.h"

namespace tb::store {

namespace {

std::unique_ptr<QLockFile> held;

// The folder's path with every link resolved. A folder not made yet gets its
// nearest existing ancestor's canonical path plus the rest of its own, which
// is what canonicalFilePath() will give once it exists.
QString canonicalFolder(const QString& folder) {
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    QStringList missing;
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) break; // the root, which always exists
        missing.prepend(info.fileName());
        info = QFileInfo(parent);
    }
    QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString& part : missing)
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return path;
}

// 64 bits of the key are plenty to tell one user's notes folders apart, and
// short names keep the socket's path within the 108 bytes a socket address
// holds, also in the state folder of a deep home.
constexpr qsizetype kNameLength = 16;

// This machine's name as QLockFile writes it, which is not QSysInfo's
// spelling on every system: read back from a lock of our own.
QString lockHostName(const QString& lockPath) {
    QLockFile probe(lockPath + QStringLiteral(".host"));
    qint64 pid = 0;
    QString host, app;
    if (!probe.tryLock(0) || !probe.getLockInfo(&pid, &host, &app)) return {};
    return host;
}

} // namespace

QString notesFolderKey(const QString& notesFolder) {
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalFolder(notesFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

InstanceFiles instanceFilesFor(const QString& notesFolder) {
    const platform::PrivateDirectory folder = platform::userPrivateDirectory();
    InstanceFiles files;
    files.notice = folder.reason;
    if (folder.path.isEmpty()) {
        files.notice +=
            QStringLiteral("; running without a lock: another copy may start on the same notes");
        return files;
    }
    const QString name = notesFolderKey(notesFolder).left(kNameLength);
    files.lock = folder.path + u'/' + name + QStringLiteral(".lock");
    files.socket = platform::localServerName(folder.path, name);
    return files;
}

QString lockPathFor(const QString& notesFolder) {
    return instanceFilesFor(notesFolder).lock;
}

bool claimNotesFolder(const QString& notesFolder) {
    // Not in or beside the notes folder: a sync tool would carry the lock to
    // other machines, and the folder may be read-only.
    const QString path = lockPathFor(notesFolder);
    if (path.isEmpty()) return true;
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale; a busy copy keeps its claim.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Nowhere to keep a lock: run rather than refuse to run at all.
        if (lock->error() != QLockFile::LockFailedError) return true;
        // A lock left by a copy that was killed, whose process id is now
        // this process's own (ids are handed out again after a restart):
        // QLockFile takes it for a live copy, and this one would wait on
        // itself for ever. While this process holds no lock, it is stale.
        qint64 pid = 0;
        QString host, app;
        if (held || !lock->getLockInfo(&pid, &host, &app) ||
            pid != QCoreApplication::applicationPid() ||
            host != lockHostName(path) || !lock->removeStaleLockFile() || !lock->tryLock(0))
            return false;
    }
    held = std::move(lock);
    return true;
}

void releaseNotesFolder() {
    held.reset();
}

} // namespace tb::store
