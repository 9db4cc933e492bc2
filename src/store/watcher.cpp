#include "store/watcher.h"

#include <QFileInfo>

Q_LOGGING_CATEGORY(lcFolder, "tackbloom.folder", QtWarningMsg)

namespace tb::store {

namespace {
// Which folder it is, whatever is in it: a folder replaced or a mount taken
// away has another identity.
std::optional<FileStamp> identityOf(const QString& folder) {
    std::optional<FileStamp> s = stampOf(folder);
    if (s) s->size = s->modifiedNs = 0;
    return s;
}
} // namespace

FolderWatcher::FolderWatcher(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder) {
    // Long enough to take a sync tool's burst in one rescan, short enough
    // that an outside edit shows at once.
    quiet_.setSingleShot(true);
    quiet_.setInterval(100);
    connect(&quiet_, &QTimer::timeout, this, [this] { rescan(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
        // Beside the folder only the folder itself matters: renamed away or
        // removed, it is gone.
        if (path == parent_) {
            if (gone_ || identityOf(folder_) != folderStamp_) rescan();
            return;
        }
        quiet_.start();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { quiet_.start(); });
    // Only while the folder is gone: a mount coming back sends no event.
    lookForFolder_.setInterval(2000);
    connect(&lookForFolder_, &QTimer::timeout, this, [this] { rescan(); });
}

void FolderWatcher::start() {
    folderStamp_ = identityOf(folder_);
    parent_ = QFileInfo(folder_).absolutePath();
    // The folder's own watch says nothing when the folder is renamed away.
    if (parent_ != folder_) watcher_.addPath(parent_);
    watcher_.addPath(folder_);
    rescan();
}

void FolderWatcher::rescanNow() {
    quiet_.stop();
    rescan();
}

void FolderWatcher::watchPaths(const QStringList& names) {
    // In-place writes show only on the file itself; a file replaced by a
    // rename loses its watch, so every rescan renews them.
    const QStringList watched = watcher_.files();
    QStringList add;
    for (const QString& name : names) {
        const QString path = folder_ + u'/' + name;
        if (!watched.contains(path)) add << path;
    }
    if (!add.isEmpty()) watcher_.addPaths(add);
    if (!watcher_.directories().contains(folder_)) watcher_.addPath(folder_);
}

void FolderWatcher::rescan() {
    const std::optional<FileStamp> here = identityOf(folder_);
    if (!here || (folderStamp_ && *here != *folderStamp_)) {
        // Removed or unmounted: its notes are not gone, only out of reach.
        if (!gone_) {
            gone_ = true;
            lookForFolder_.start();
        }
        return;
    }
    if (gone_) {
        gone_ = false;
        lookForFolder_.stop();
    }
    if (!folderStamp_) folderStamp_ = here;

    DirListing listing;
    QStringList names;
    for (QString name = listing.First(folder_ + QStringLiteral("/*.txt")); !name.isEmpty();
         name = listing.Next())
        names << name;

    Changes changes;
    std::map<QString, FileStamp> now;
    for (const QString& name : names) {
        const std::optional<FileStamp> s = stampOf(folder_ + u'/' + name);
        if (!s) continue; // gone again since the listing
        now[name] = *s;
        const auto old = known_.find(name);
        if (old == known_.end())
            changes.added << name;
        else if (!(old->second == *s))
            changes.changed << name;
    }
    for (const auto& [name, stamp] : known_)
        if (!now.count(name)) changes.removed << name;
    known_ = std::move(now);
    watchPaths(names);
    if (!changes.empty()) emit folderChanged(changes);
}

} // namespace tb::store
