#include "store/instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

QString userTag() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// The machine's temporary folder, with the user in the lock's name: every
// session of the user on this machine (another desktop, a login over ssh,
// each with a runtime folder and perhaps a home of its own) meets the same
// lock, and other users never meet it.
QString lockFolder() {
    return QDir::tempPath();
}

} // namespace

QString notesFolderKey(const QString& notesFolder) {
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalFolder(notesFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

QString lockPathFor(const QString& notesFolder) {
    return lockFolder() + QStringLiteral("/tackbloom-") + userTag() + u'-' +
           notesFolderKey(notesFolder) + QStringLiteral(".lock");
}

bool claimNotesFolder(const QString& notesFolder) {
    // Not in or beside the notes folder: a sync tool would carry the lock to
    // other machines, and the folder may be read-only.
    auto lock = std::make_unique<QLockFile>(lockPathFor(notesFolder));
    // Only a lock whose process is gone is stale; a busy copy keeps its claim.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Nowhere to keep a lock: run rather than refuse to run at all.
        return lock->error() != QLockFile::LockFailedError;
    }
    held = std::move(lock);
    return true;
}

void releaseNotesFolder() {
    held.reset();
}

} // namespace tb::store
