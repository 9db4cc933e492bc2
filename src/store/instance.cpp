#include "store/instance.h"

#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace tb::store {

namespace {
std::unique_ptr<QLockFile> held;
}

bool claimNotesFolder(const QString& notesFolder) {
    // The lock sits beside the notes folder, hidden, so every copy that
    // would open these notes finds it, whatever its session or user
    // settings; starting a second copy touches nothing in the folder.
    const QFileInfo info(notesFolder);
    const QString lockPath = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".tackbloom-lock");
    auto lock = std::make_unique<QLockFile>(lockPath);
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
