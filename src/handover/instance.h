// One running copy per notes folder.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QFileSystemWatcher;

namespace tb::handover {

// Where the copy working on a notes folder keeps its lock and what a second
// start finds it by: both in the user's private folder (platform/privatedir.h),
// named after the folder, so every start of the user meets them whatever
// its environment, no other user can put anything in their place, and
// nothing is ever written in or beside the notes.
struct InstanceFiles {
    QString lock;   // empty when there is no private folder
    QString socket; // likewise (on Windows the file naming the pipe)
    QString error;  // why there is none; empty when there is
};
InstanceFiles instanceFilesFor(const QString& notesFolder);

QString lockPathFor(const QString& notesFolder);

// True when this process now holds the notes folder: no other running copy
// works on it. The claim lasts until the process ends or
// releaseNotesFolder(); one left by a copy that died is taken over. False
// when another copy holds it, and also, with `why` set, when the claim
// cannot be made at all (no private folder, a lock that cannot be
// written): a copy must not run unguarded.
bool claimNotesFolder(const QString& notesFolder, QString* why = nullptr);

// Gives the claim up, for a process about to end without running its
// static destructors.
void releaseNotesFolder();

// While the program runs, puts back what something else removed (a cleaner
// of old files, a user tidying up): the lock file, so that the next start
// still finds the folder held, and the socket, through `listenAgain`, so
// that it can still hand this copy its request. Looked at when the private
// folder changes, and every few seconds besides. Says on standard error
// when another copy took the folder in between.
class ClaimKeeper : public QObject {
    Q_OBJECT

  public:
    ClaimKeeper(const InstanceFiles& files, std::function<bool()> listenAgain,
                QObject* parent = nullptr);
    // Puts back what is missing; false once the claim is another copy's.
    bool check();

  private:
    InstanceFiles files_;
    std::function<bool()> listenAgain_;
    QFileSystemWatcher* watcher_;
    bool lost_ = false;
};

} // namespace tb::handover
