#include "platform/instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace tb::platform {

bool claimNotesFolder(const QString& notesFolder) {
    static std::unique_ptr<QLockFile> held;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    // The lock lives outside the notes folder, so starting a second copy
    // touches nothing there.
    const QString absolute = QFileInfo(notesFolder).absoluteFilePath();
    const QByteArray key =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    auto lock = std::make_unique<QLockFile>(dir + QStringLiteral("/tackbloom-") +
                                            QString::fromLatin1(key) + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale; a busy copy keeps its claim.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Nowhere to keep a lock: run rather than refuse to run at all.
        return lock->error() != QLockFile::LockFailedError;
    }
    held = std::move(lock);
    return true;
}

} // namespace tb::platform
