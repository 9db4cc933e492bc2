// The claim on a notes folder: one lock per folder however it is reached,
// kept with the hand-over socket in a folder of the user's alone, so every
// session of the user meets it, nothing another user makes can take its
// place, and nothing is ever written in or beside the notes.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "store/instance.h"

using namespace tb::store;

namespace {

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets an environment variable (or unsets it, for a null value) for as long
// as it lives.
class EnvSetting {
  public:
    EnvSetting(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvSetting() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

struct stat lstatOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) st.st_mode = 0;
    return st;
}

mode_t modeOf(const QString& path) {
    return lstatOf(path).st_mode & 07777;
}

// Removes whatever is at `path` without following a link.
void removeAt(const QString& path) {
    const struct stat st = lstatOf(path);
    if (S_ISDIR(st.st_mode)) {
        ::chmod(QFile::encodeName(path).constData(), 0700);
        QDir(path).removeRecursively();
    } else if (st.st_mode) {
        QFile::remove(path);
    }
}

// A user id that is not the test's own.
constexpr uid_t kOtherUser = 65534;

} // namespace

class TestInstance : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir root_;
    std::unique_ptr<EnvSetting> temp_;
    std::unique_ptr<EnvSetting> state_;
    QString tempDir() const { return root_.path() + "/tmp"; }
    QString stateDir() const { return root_.path() + "/state/tackbloom"; }
    QString firstChoice() const {
        return tempDir() + QStringLiteral("/tackbloom-%1").arg(::getuid());
    }

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(QDir(root_.path()).mkdir("tmp"));
        QVERIFY(QFile::setPermissions(tempDir(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
        temp_ = std::make_unique<EnvSetting>("TMPDIR", tempDir().toUtf8());
        state_ = std::make_unique<EnvSetting>("XDG_STATE_HOME", (root_.path() + "/state").toUtf8());
    }
    void cleanup() {
        releaseNotesFolder();
        removeAt(firstChoice());
        removeAt(root_.path() + "/state");
    }

    void lockLivesInThePrivateFolder() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = tmp.path() + "/Notes";
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const InstanceFiles files = instanceFilesFor(notes);
        QCOMPARE(files.notice, QString());
        QCOMPARE(QFileInfo(files.lock).absolutePath(), firstChoice());
        QCOMPARE(QFileInfo(files.socket).absolutePath(), firstChoice());
        QVERIFY(files.lock != files.socket);
        QCOMPARE(modeOf(firstChoice()), mode_t(0700));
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

    // What may already be at the first choice ($TMPDIR/tackbloom-UID) when
    // the program starts, whoever put it there. Only a folder of the user's
    // alone is used; anything else is left as it is, the lock and the
    // socket go to the state folder, and the notice says why.
    void privateFolder_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing yet") << "nothing" << true << QString();
        QTest::newRow("the user's, 0700") << "own 0700" << true << QString();
        QTest::newRow("the user's, 0755") << "own 0755" << false << "its mode is 0755";
        QTest::newRow("the user's, 0777") << "own 0777" << false << "its mode is 0777";
        QTest::newRow("another user's, 0700") << "other 0700" << false << "belongs to user 65534";
        QTest::newRow("another user's, 0777") << "other 0777" << false << "belongs to user 65534";
        QTest::newRow("a link to a folder of the user's, 0700")
            << "link to own" << false << "symbolic link";
        QTest::newRow("a link to another user's folder")
            << "link to other" << false << "symbolic link";
        QTest::newRow("a link to nowhere") << "dangling link" << false << "symbolic link";
        QTest::newRow("a file") << "file" << false << "not a folder";
        QTest::newRow("in a folder others may write, without the sticky bit")
            << "open parent" << false << "no sticky bit";
        QTest::newRow("in a folder others may write, with the sticky bit")
            << "sticky parent" << true << QString();
    }
    void privateFolder() {
        QFETCH(QString, found);
        QFETCH(bool, used);
        QFETCH(QString, reason);
        if (found.startsWith("other") || found == "link to other") {
            if (::geteuid() != 0) QSKIP("needs root to make a folder owned by another user");
        }
        // Where what was planted points, when it is a link.
        const QString elsewhere = root_.path() + "/elsewhere";
        removeAt(elsewhere);
        std::unique_ptr<EnvSetting> otherTemp;
        QString first = firstChoice();
        if (found == "open parent" || found == "sticky parent") {
            const QString parent = root_.path() + "/" + found.section(' ', 0, 0);
            removeAt(parent);
            QVERIFY(QDir().mkpath(parent));
            QVERIFY(::chmod(QFile::encodeName(parent).constData(),
                            found == "open parent" ? 0777 : 01777) == 0);
            otherTemp = std::make_unique<EnvSetting>("TMPDIR", parent.toUtf8());
            first = parent + QStringLiteral("/tackbloom-%1").arg(::getuid());
        }
        const QByteArray native = QFile::encodeName(first);
        if (found.startsWith("own") || found.startsWith("other")) {
            QVERIFY(QDir().mkdir(first));
            const mode_t mode = found.endsWith("0700")   ? 0700
                                : found.endsWith("0755") ? 0755
                                                         : 0777;
            QVERIFY(::chmod(native.constData(), mode) == 0);
            if (found.startsWith("other"))
                QVERIFY(::chown(native.constData(), kOtherUser, kOtherUser) == 0);
        } else if (found.startsWith("link to")) {
            QVERIFY(QDir().mkdir(elsewhere));
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(),
                            found == "link to own" ? 0700 : 0777) == 0);
            if (found == "link to other")
                QVERIFY(::chown(QFile::encodeName(elsewhere).constData(), kOtherUser, kOtherUser) ==
                        0);
            QVERIFY(QFile::link(elsewhere, first));
        } else if (found == "dangling link") {
            QVERIFY(QFile::link(elsewhere, first));
        } else if (found == "file") {
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("planted");
        }
        const struct stat before = lstatOf(first);

        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = tmp.path() + "/Notes";
        const InstanceFiles files = instanceFilesFor(notes);
        QVERIFY(claimNotesFolder(notes));
        QVERIFY(QFileInfo::exists(files.lock));
        // The same lock for the next start, which gives way.
        QVERIFY(!claimNotesFolder(notes));
        if (used) {
            QCOMPARE(files.notice, QString());
            QCOMPARE(QFileInfo(files.lock).absolutePath(), first);
            QCOMPARE(modeOf(first), mode_t(0700));
            QVERIFY(!QFileInfo::exists(stateDir()));
        } else {
            QCOMPARE(QFileInfo(files.lock).absolutePath(), stateDir());
            QCOMPARE(QFileInfo(files.socket).absolutePath(), stateDir());
            QCOMPARE(modeOf(stateDir()), mode_t(0700));
            QVERIFY2(files.notice.contains(first) && files.notice.contains(reason) &&
                         files.notice.contains(stateDir()),
                     qPrintable(files.notice));
            // What was there is left as it was, with nothing of the program's in it.
            const struct stat after = lstatOf(first);
            if (before.st_mode) {
                QCOMPARE(after.st_mode, before.st_mode);
                QCOMPARE(after.st_uid, before.st_uid);
                QCOMPARE(after.st_ino, before.st_ino);
            }
            if (S_ISDIR(after.st_mode)) QCOMPARE(everything(first), QStringList());
            if (found.startsWith("link to")) QCOMPARE(everything(elsewhere), QStringList());
            if (found == "dangling link") QVERIFY(!QFileInfo::exists(elsewhere));
            if (found == "file") {
                QFile file(first);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), QByteArray("planted"));
            }
        }
        releaseNotesFolder();
        removeAt(first);
        removeAt(elsewhere);
    }

    // No folder of the user's anywhere: the program runs unguarded rather
    // than not at all, and says so.
    void nowhereToKeepALock() {
        QFile file(firstChoice());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString blocked = root_.path() + "/blocked";
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const EnvSetting state("XDG_STATE_HOME", (blocked + "/state").toUtf8());
        QTemporaryDir tmp;
        const InstanceFiles files = instanceFilesFor(tmp.path());
        QCOMPARE(files.lock, QString());
        QCOMPARE(files.socket, QString());
        QVERIFY2(files.notice.contains("without a lock"), qPrintable(files.notice));
        QVERIFY(claimNotesFolder(tmp.path()));
        QFile::remove(blocked);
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

    // Another session of the same user on this machine: its own runtime
    // folder, home and state folder, the same lock and socket.
    void anotherSessionMeetsTheSameLock() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const QString notes = tmp.path() + "/Notes";
        const InstanceFiles files = instanceFilesFor(notes);
        QVERIFY(claimNotesFolder(notes));
        const EnvSetting runtime("XDG_RUNTIME_DIR", (tmp.path() + "/run2").toUtf8());
        const EnvSetting home("HOME", (tmp.path() + "/home2").toUtf8());
        const EnvSetting state("XDG_STATE_HOME", (tmp.path() + "/state2").toUtf8());
        const InstanceFiles again = instanceFilesFor(notes);
        QCOMPARE(again.lock, files.lock);
        QCOMPARE(again.socket, files.socket);
        QVERIFY(!claimNotesFolder(notes));
        releaseNotesFolder();
        QCOMPARE(everything(notes), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
