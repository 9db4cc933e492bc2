// The claim on a notes folder: one lock per folder however it is reached,
// kept with the hand-over socket in a folder of the user's alone, in the
// account's home as the user database gives it. Every start of the user
// meets it whatever its environment, nothing another user does to the
// temporary folder moves it, a lock that cannot be taken stops the start,
// and a lock file someone removed is put back by the copy holding it.
//
// The tests run in a mount namespace of their own with an empty folder over
// the account's home (root only), so they neither touch nor depend on the
// real one; without that they say skipped.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "handover/instance.h"

using namespace tb::handover;

namespace {

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets an environment variable (or unsets it, for a null value) for as long
// as it lives.
class EnvSetting {
  public:
    EnvSetting(const QByteArray& name, const QByteArray& value)
        : name_(name), old_(qgetenv(name.constData())),
          had_(qEnvironmentVariableIsSet(name.constData())) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    ~EnvSetting() {
        if (had_)
            qputenv(name_.constData(), old_);
        else
            qunsetenv(name_.constData());
    }

  private:
    QByteArray name_;
    QByteArray old_;
    bool had_;
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// A user id that is not the test's own.
constexpr uid_t kOtherUser = 65534;

QString accountHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

// Puts `replacement` over the account's home for this process alone; empty
// when done, else why not.
QString isolateHome(const QString& replacement) {
    const QByteArray home = QFile::encodeName(accountHome());
    if (home.isEmpty() || !QFileInfo(QFile::decodeName(home)).isDir())
        return QStringLiteral("the account has no home folder to cover");
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(QFile::encodeName(replacement).constData(), home.constData(), nullptr, MS_BIND,
                nullptr) != 0)
        return QStringLiteral("a private mount namespace cannot be made (%1; needs root)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir root_;
    QString isolation_ = QStringLiteral("not tried");
    QString privateFolder() const { return accountHome() + "/.local/state/tackbloom"; }
    QString notesIn(const QTemporaryDir& dir) const { return dir.path() + "/Notes"; }

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(QDir(root_.path()).mkdir("home"));
        isolation_ = isolateHome(root_.path() + "/home");
        if (!isolation_.isEmpty()) QSKIP(qPrintable("skipped: " + isolation_));
        // What the environment says is never where the lock goes.
        qputenv("HOME", QFile::encodeName(root_.path() + "/env-home"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(root_.path() + "/env-state"));
        qputenv("TMPDIR", QFile::encodeName(root_.path() + "/env-tmp"));
    }
    void cleanup() {
        releaseNotesFolder();
        QFile::setPermissions(privateFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(accountHome() + "/.local").removeRecursively();
        QFile::remove(accountHome() + "/.local");
    }

    void lockLivesInThePrivateFolder() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = notesIn(tmp);
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const InstanceFiles files = instanceFilesFor(notes);
        QCOMPARE(files.error, QString());
        QCOMPARE(QFileInfo(files.lock).absolutePath(), privateFolder());
        QCOMPARE(QFileInfo(files.socket).absolutePath(), privateFolder());
        QVERIFY(files.lock != files.socket);
        QCOMPARE(modeOf(privateFolder()), mode_t(0700));
        QVERIFY(claimNotesFolder(notes));
        QVERIFY(QFileInfo::exists(files.lock));
        // Nothing in the notes folder, nothing beside it.
        QCOMPARE(everything(notes), QStringList());
        QCOMPARE(everything(tmp.path()), QStringList({"Notes"}));
        releaseNotesFolder();
        QVERIFY(!QFileInfo::exists(files.lock));
        // Named after the folder, not after where it is.
        QVERIFY(!files.lock.contains(QStringLiteral("notes-")));
    }

    // Another start of the same user, with what its session set (libpam-tmpdir's
    // TMPDIR, an ssh login's or su's HOME, cron's missing runtime folder),
    // or after another user, or a cleaner, did something to the temporary
    // folder: the same lock and socket, so it gives way to the copy holding
    // the folder.
    void sameLockWhateverTheEnvironment_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value"); // under the test's folder; "unset" unsets
        QTest::addColumn<QString>("planted"); // what another user made in that TMPDIR
        QTest::newRow("TMPDIR of a session of its own") << "TMPDIR" << "tmp-session" << "";
        QTest::newRow("no TMPDIR") << "TMPDIR" << "unset" << "";
        QTest::newRow("another user's tackbloom-UID in TMPDIR")
            << "TMPDIR" << "tmp-planted" << "folder";
        QTest::newRow("a file named tackbloom-UID in TMPDIR")
            << "TMPDIR" << "tmp-file" << "file";
        QTest::newRow("HOME elsewhere") << "HOME" << "home2" << "";
        QTest::newRow("no HOME") << "HOME" << "unset" << "";
        QTest::newRow("XDG_STATE_HOME elsewhere") << "XDG_STATE_HOME" << "state2" << "";
        QTest::newRow("XDG_RUNTIME_DIR of a session of its own")
            << "XDG_RUNTIME_DIR" << "run2" << "";
    }
    void sameLockWhateverTheEnvironment() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, planted);
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = notesIn(tmp);
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const InstanceFiles files = instanceFilesFor(notes);
        QVERIFY(claimNotesFolder(notes));

        const QString elsewhere = tmp.path() + "/" + value;
        if (value != "unset") {
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 01777) == 0);
        }
        const QString first = elsewhere + QStringLiteral("/tackbloom-%1").arg(::getuid());
        if (planted == "folder") {
            QVERIFY(QDir().mkdir(first));
            QVERIFY(::chmod(QFile::encodeName(first).constData(), 0777) == 0);
            QVERIFY(::chown(QFile::encodeName(first).constData(), kOtherUser, kOtherUser) == 0);
        } else if (planted == "file") {
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const EnvSetting setting(variable.toUtf8(),
                                 value == "unset" ? QByteArray() : QFile::encodeName(elsewhere));
        const InstanceFiles again = instanceFilesFor(notes);
        QCOMPARE(again.error, QString());
        QCOMPARE(again.lock, files.lock);
        QCOMPARE(again.socket, files.socket);
        QVERIFY(!claimNotesFolder(notes));
        // Once the holder lets go, the start in the other environment takes it.
        releaseNotesFolder();
        QVERIFY(claimNotesFolder(notes));
        QCOMPARE(everything(notes), QStringList());
    }

    // A lock that cannot be taken for any reason but another copy holding
    // it: no claim, and the reason, so the start stops and says so instead
    // of running unguarded beside a copy that comes later.
    void noClaimWithoutALock_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("a file where the private folder goes") << "file" << "not a folder";
        QTest::newRow("the private folder open to others") << "open" << "others may write";
        QTest::newRow("the private folder full") << "full" << "cannot be taken";
    }
    void noClaimWithoutALock() {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        QVERIFY(QDir().mkpath(accountHome() + "/.local/state"));
        const QString folder = privateFolder();
        if (fault == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (fault == "open") {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
            // A tiny file system, filled up.
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                        "size=8k,mode=0700") != 0)
                QSKIP("skipped: cannot mount a tmpfs here");
            QFile filler(folder + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        QString why;
        const bool claimed = claimNotesFolder(notesIn(tmp), &why);
        if (fault == "full") ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QVERIFY(!claimed);
        QVERIFY2(why.contains(said) && why.contains(folder), qPrintable(why));
    }

    // Something removed the lock file of the running copy (a cleaner of old
    // files): it is made again, naming this copy, so the next start still
    // gives way; the socket removed with it is listened on again.
    void removedLockIsPutBack() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = notesIn(tmp);
        const InstanceFiles files = instanceFilesFor(notes);
        QVERIFY(claimNotesFolder(notes));
        int listened = 0;
        QFile socket(files.socket);
        QVERIFY(socket.open(QIODevice::WriteOnly)); // what the server would have made
        socket.close();
        ClaimKeeper keeper(files, [&] {
            ++listened;
            QFile again(files.socket);
            return again.open(QIODevice::WriteOnly);
        });
        QVERIFY(keeper.check());
        QCOMPARE(listened, 0);

        QVERIFY(QFile::remove(files.lock));
        QVERIFY(QFile::remove(files.socket));
        // Noticed without being asked: the private folder changed.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(files.lock), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(listened, 1, 3000);
        QLockFile reader(files.lock);
        qint64 pid = 0;
        QString host, app;
        QVERIFY(reader.getLockInfo(&pid, &host, &app));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QVERIFY(!claimNotesFolder(notes));
        // Let go as usual at the end, the new file with it.
        releaseNotesFolder();
        QVERIFY(!QFileInfo::exists(files.lock));
    }

    // Removed, and taken by another copy before this one noticed: it is
    // that copy's now, and this one says so rather than take it from it.
    void removedLockTakenMeanwhile() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = notesIn(tmp);
        const InstanceFiles files = instanceFilesFor(notes);
        QVERIFY(claimNotesFolder(notes));
        ClaimKeeper keeper(files, [] { return true; });
        QByteArray other;
        {
            QVERIFY(QFile::remove(files.lock));
            QFile f(files.lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Process 1 on this machine: alive, and not this process.
            f.write("1\ntackbloom\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        QVERIFY(!keeper.check());
        QFile f(files.lock);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("1\n"));
    }

    void oneClaimPerFolder() {
        QTemporaryDir tmp;
        const QString notes = tmp.path() + "/Notes";
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        QVERIFY(QDir(tmp.path()).mkdir("elsewhere"));
        QVERIFY(QFile::link(notes, tmp.path() + "/linked"));
        QVERIFY(QFile::link(tmp.path(), tmp.path() + "/elsewhere/up"));
        QVERIFY(claimNotesFolder(notes));
        // The same folder by other paths is the same claim.
        QVERIFY(!claimNotesFolder(tmp.path() + "/linked"));
        QVERIFY(!claimNotesFolder(tmp.path() + "/elsewhere/up/Notes"));
        QVERIFY(!claimNotesFolder(tmp.path() + "/elsewhere/../Notes/"));
        // Another folder is not.
        QVERIFY(QDir(tmp.path()).mkdir("Other"));
        QVERIFY(lockPathFor(tmp.path() + "/Other") != lockPathFor(notes));
        releaseNotesFolder();
        QVERIFY(claimNotesFolder(tmp.path() + "/linked"));
    }

    // A lock left by a copy that was killed, naming the process id this
    // process has now (ids are handed out again after a restart, and Wine
    // hands them out in the same order): the start takes it over instead of
    // waiting on itself.
    void staleLockWithThisProcessId() {
        releaseNotesFolder();
        QTemporaryDir tmp;
        const QString notes = tmp.path() + "/Notes";
        const QString lock = lockPathFor(notes);
        QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
        QByteArray left;
        {
            QLockFile own(lock);
            QVERIFY(own.tryLock(0));
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadOnly));
            left = f.readAll();
        }
        QVERIFY(!QFileInfo::exists(lock));
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(left), left.size());
        f.close();
        QVERIFY(claimNotesFolder(notes));
        // Held now: the next start gives way.
        QVERIFY(!claimNotesFolder(notes));
        releaseNotesFolder();
        QVERIFY(!QFileInfo::exists(lock));
    }

    void sameLockBeforeAndAfterTheFolderIsMade() {
        QTemporaryDir tmp;
        QVERIFY(QFile::link(tmp.path(), tmp.path() + "/via"));
        const QString notes = tmp.path() + "/Notes";
        const QString before = lockPathFor(notes);
        QCOMPARE(lockPathFor(tmp.path() + "/via/Notes"), before);
        QCOMPARE(lockPathFor(tmp.path() + "/via/deeper/Notes"),
                 lockPathFor(tmp.path() + "/deeper/Notes"));
        QVERIFY(claimNotesFolder(notes));
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        QCOMPARE(lockPathFor(notes), before);
        QVERIFY(!claimNotesFolder(tmp.path() + "/via/Notes"));
    }

    void readOnlyParentStillGetsALock() {
        QTemporaryDir tmp;
        const QString parent = tmp.path() + "/program";
        QVERIFY(QDir(tmp.path()).mkpath("program/Notes"));
        QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
        const bool claimed = claimNotesFolder(parent + "/Notes");
        const bool locked = QFileInfo::exists(lockPathFor(parent + "/Notes"));
        const QStringList beside = everything(parent);
        QVERIFY(
            QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(claimed);
        QVERIFY(locked); // a real lock, not the run-anyway of a failed one
        QCOMPARE(beside, QStringList({"Notes"}));
        QVERIFY(!claimNotesFolder(parent + "/Notes"));
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
