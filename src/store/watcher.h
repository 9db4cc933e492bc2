// Watches the notes folder while the program runs, so that what other
// programs and other machines do to it shows: a directory change (sync tools
// deliver by renaming a finished file over the note) or a file written in
// place starts a short quiet period, then one rescan of the listing reports
// what was added, changed or removed since the last one. Nothing polls while
// the folder is there.
#pragma once

#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <map>
#include <optional>

#include "store/files.h"

// What the program took in from the folder, one line each (off unless
// QT_LOGGING_RULES turns it on, e.g. "tackbloom.folder.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcFolder)

namespace tb::store {

class FolderWatcher : public QObject {
    Q_OBJECT

  public:
    struct Changes {
        QStringList added, changed, removed; // note file names, listing order
        bool empty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
    };

    // The folder's notes: its "*.txt" files, as the program lists them.
    explicit FolderWatcher(const QString& folder, QObject* parent = nullptr);

    // Starts watching and scans at once: every file there counts as added.
    void start();

    // Rescans now rather than after the quiet period.
    void rescanNow();

    // The program itself wrote the file `name`, which now looks like
    // `stamp`: the next rescan does not report it.
    void ownWrite(const QString& name, const FileStamp& stamp) { known_[name] = stamp; }

    // How long a burst of changes must have been quiet before the rescan.
    void setQuietPeriod(int ms) { quiet_.setInterval(ms); }

    // While the folder is gone (removed, or a mount taken away), nothing is
    // reported; it is looked for now and then until it is back.
    bool folderGone() const { return gone_; }

  signals:
    void folderChanged(const tb::store::FolderWatcher::Changes& changes);

  private:
    void rescan();
    void watchPaths(const QStringList& names);

    QString folder_;
    QString parent_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QTimer lookForFolder_;
    std::map<QString, FileStamp> known_;
    std::optional<FileStamp> folderStamp_;
    bool gone_ = false;
};

} // namespace tb::store
