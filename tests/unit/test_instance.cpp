// The claim on a notes folder: one lock per folder however it is reached,
// kept in the machine's temporary folder under the user's id, so every
// session of the user meets it, and never in or beside the notes.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

} // namespace

class TestInstance : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir root_;
    std::unique_ptr<EnvSetting> temp_;
    QString tempDir() const { return root_.path() + "/tmp"; }

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(QDir(root_.path()).mkdir("tmp"));
        temp_ = std::make_unique<EnvSetting>("TMPDIR", tempDir().toUtf8());
    }
    void cleanup() { releaseNotesFolder(); }

    void lockLivesInTheTemporaryFolder() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        const QString notes = tmp.path() + "/Notes";
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const QString lock = lockPathFor(notes);
        QCOMPARE(QFileInfo(lock).absolutePath(), QFileInfo(tempDir()).absoluteFilePath());
        QVERIFY2(
            QFileInfo(lock).fileName().startsWith(QStringLiteral("tackbloom-%1-").arg(::getuid())),
            qPrintable(lock));
        QVERIFY(claimNotesFolder(notes));
        QVERIFY(QFileInfo::exists(lock));
        // Nothing in the notes folder, nothing beside it.
        QCOMPARE(everything(notes), QStringList());
        QCOMPARE(everything(tmp.path()), QStringList({"Notes"}));
        releaseNotesFolder();
        QVERIFY(!QFileInfo::exists(lock));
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
    // folder and home, the same lock.
    void anotherSessionMeetsTheSameLock() {
        QTemporaryDir tmp(root_.path() + "/notes-XXXXXX");
        QVERIFY(QDir(tmp.path()).mkdir("Notes"));
        const QString notes = tmp.path() + "/Notes";
        const QString lock = lockPathFor(notes);
        QVERIFY(claimNotesFolder(notes));
        const EnvSetting runtime("XDG_RUNTIME_DIR", (tmp.path() + "/run2").toUtf8());
        const EnvSetting home("HOME", (tmp.path() + "/home2").toUtf8());
        QCOMPARE(lockPathFor(notes), lock);
        QVERIFY(!claimNotesFolder(notes));
        releaseNotesFolder();
        QCOMPARE(everything(notes), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
