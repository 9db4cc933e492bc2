// Saves that never overwrite what the program has not seen, conflict copies,
// saves through symbolic links, the staged copies' names and their clean-up,
// the trash, and the cheap change check.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "store/files.h"

#include "endedprocess.h"

using namespace tb::store;

Q_DECLARE_METATYPE(SaveOutcome::Kind)

namespace {

void put(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// What is at the path: its bytes, or "(none)".
QByteArray contentOf(const QString& path) {
    const std::optional<std::string> data = readWholeFile(path);
    return data ? QByteArray::fromStdString(*data) : QByteArray("(none)");
}

QStringList everything(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}


void setAge(const QString& path, int minutes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes),
                          QFileDevice::FileModificationTime));
}

// Points the desktop's trash (and home) into a folder of the test's own for
// as long as it lives.
class PrivateTrash {
  public:
    explicit PrivateTrash(const QString& root)
        : data_(qgetenv("XDG_DATA_HOME")), home_(qgetenv("HOME")),
          hadData_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        QDir().mkpath(root + "/home");
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("HOME", (root + "/home").toUtf8());
    }
    ~PrivateTrash() {
        if (hadData_)
            qputenv("XDG_DATA_HOME", data_);
        else
            qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", home_);
    }

  private:
    QByteArray data_, home_;
    bool hadData_;
};

} // namespace

class TestSaving : public QObject {
    Q_OBJECT
  private slots:
    void saveOverRules_data() {
        // "(none)" stands for no file at all.
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("withConflictPath");
        QTest::addColumn<QByteArray>("atConflictPath");
        QTest::addColumn<SaveOutcome::Kind>("kind");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<QByteArray>("conflictAfter");
        QTest::newRow("file as seen: replaced")
            << QByteArray("old") << QByteArray("old") << true << QByteArray("(none)")
            << SaveOutcome::Saved << QByteArray("new") << QByteArray("(none)");
        QTest::newRow("empty file as seen: replaced")
            << QByteArray("") << QByteArray("") << false << QByteArray("(none)")
            << SaveOutcome::Saved << QByteArray("new") << QByteArray("(none)");
        QTest::newRow("no file, none expected: made")
            << QByteArray("(none)") << QByteArray("(none)") << true << QByteArray("(none)")
            << SaveOutcome::Saved << QByteArray("new") << QByteArray("(none)");
        QTest::newRow("changed since seen: left, bytes dropped")
            << QByteArray("theirs") << QByteArray("old") << false << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("theirs") << QByteArray("(none)");
        QTest::newRow("changed since seen: bytes to the conflict copy")
            << QByteArray("theirs") << QByteArray("old") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("longer by one byte counts as changed")
            << QByteArray("old ") << QByteArray("old") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("old ") << QByteArray("new");
        QTest::newRow("made meanwhile though none expected")
            << QByteArray("theirs") << QByteArray("(none)") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("empty file made meanwhile though none expected")
            << QByteArray("") << QByteArray("(none)") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("") << QByteArray("new");
        QTest::newRow("removed meanwhile")
            << QByteArray("(none)") << QByteArray("old") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("(none)") << QByteArray("new");
        QTest::newRow("removed meanwhile, empty was seen")
            << QByteArray("(none)") << QByteArray("") << true << QByteArray("(none)")
            << SaveOutcome::Changed << QByteArray("(none)") << QByteArray("new");
        QTest::newRow("conflict path taken: nothing written anywhere")
            << QByteArray("theirs") << QByteArray("old") << true << QByteArray("other")
            << SaveOutcome::Failed << QByteArray("theirs") << QByteArray("other");
    }
    void saveOverRules() {
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, expected);
        QFETCH(bool, withConflictPath);
        QFETCH(QByteArray, atConflictPath);
        QFETCH(SaveOutcome::Kind, kind);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QByteArray, conflictAfter);
        const QByteArray none("(none)");

        QTemporaryDir tmp;
        const QString path = tmp.path() + "/shopping.txt";
        const QString conflict = tmp.path() + "/shopping (conflict).txt";
        if (onDisk != none) put(path, onDisk);
        if (atConflictPath != none) put(conflict, atConflictPath);
        const std::optional<std::string> seen =
            expected == none ? std::nullopt : std::optional<std::string>(expected.toStdString());

        const SaveOutcome r = saveOver(path, seen, "new", withConflictPath ? conflict : QString());
        QCOMPARE(r.kind, kind);
        QCOMPARE(contentOf(path), fileAfter);
        QCOMPARE(contentOf(conflict), conflictAfter);
        const QString savedAs = kind == SaveOutcome::Saved                         ? path
                                : kind == SaveOutcome::Changed && withConflictPath ? conflict
                                                                                   : QString();
        QCOMPARE(r.savedAs, savedAs);
        // No staged copy is left behind, whatever the outcome.
        QStringList left = everything(tmp.path());
        left.removeAll("shopping.txt");
        left.removeAll("shopping (conflict).txt");
        QCOMPARE(left, QStringList());
    }

    void savesKeepPermissions() {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/n.txt";
        const QByteArray raw = QFile::encodeName(path);
        put(path, "old");
        QCOMPARE(::chmod(raw.constData(), 0640), 0);
        struct stat st;
        QCOMPARE(saveOver(path, "old", "new").kind, SaveOutcome::Saved);
        QCOMPARE(::stat(raw.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QVERIFY(writeFileAtomically(path, "newer"));
        QCOMPARE(::stat(raw.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    void saveOverInBatchChecksAgainAtTheEnd() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt", b = tmp.path() + "/b.txt",
                      c = tmp.path() + "/c.txt", fresh = tmp.path() + "/fresh.txt";
        put(a, "a seen");
        put(b, "b seen");
        put(c, "c seen");
        std::vector<SaveBatch::Result> results;
        {
            SaveBatch batch;
            QCOMPARE(saveOver(a, "a seen", "a new", tmp.path() + "/a conflict.txt").kind,
                     SaveOutcome::Saved);
            QCOMPARE(saveOver(b, "b seen", "b new", tmp.path() + "/b conflict.txt").kind,
                     SaveOutcome::Saved);
            QCOMPARE(
                saveOver(fresh, std::nullopt, "fresh new", tmp.path() + "/f conflict.txt").kind,
                SaveOutcome::Saved);
            // Already changed when staged: diverted at once.
            put(c, "c theirs");
            const SaveOutcome now = saveOver(c, "c seen", "c new", tmp.path() + "/c conflict.txt");
            QCOMPARE(now.kind, SaveOutcome::Changed);
            QCOMPARE(contentOf(tmp.path() + "/c conflict.txt"), QByteArray("c new"));
            // Someone else writes b, and makes fresh, before the batch ends.
            put(b, "b theirs");
            put(fresh, "fresh theirs");
            results = batch.finish();
        }
        QCOMPARE(contentOf(a), QByteArray("a new"));
        QCOMPARE(contentOf(b), QByteArray("b theirs"));
        QCOMPARE(contentOf(tmp.path() + "/b conflict.txt"), QByteArray("b new"));
        QCOMPARE(contentOf(fresh), QByteArray("fresh theirs"));
        QCOMPARE(contentOf(tmp.path() + "/f conflict.txt"), QByteArray("fresh new"));
        QCOMPARE(contentOf(c), QByteArray("c theirs"));

        QCOMPARE(results.size(), std::size_t(3));
        QCOMPARE(results[0].path, a);
        QCOMPARE(results[0].outcome.kind, SaveOutcome::Saved);
        QCOMPARE(results[1].path, b);
        QCOMPARE(results[1].outcome.kind, SaveOutcome::Changed);
        QCOMPARE(results[1].outcome.savedAs, tmp.path() + "/b conflict.txt");
        QCOMPARE(results[2].path, fresh);
        QCOMPARE(results[2].outcome.kind, SaveOutcome::Changed);
        QCOMPARE(results[2].outcome.savedAs, tmp.path() + "/f conflict.txt");
        QCOMPARE(everything(tmp.path()),
                 QStringList({"a.txt", "b conflict.txt", "b.txt", "c conflict.txt", "c.txt",
                              "f conflict.txt", "fresh.txt"}));
    }

    void laterSaveInBatchIsCheckedAgainstTheEarlierOne() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt";
        put(a, "v1");
        std::vector<SaveBatch::Result> results;
        {
            SaveBatch outer;
            {
                SaveBatch inner;
                QCOMPARE(saveOver(a, "v1", "v2").kind, SaveOutcome::Saved);
                // An inner batch's end reports nothing and puts nothing in place.
                QCOMPARE(inner.finish().size(), std::size_t(0));
                QCOMPARE(contentOf(a), QByteArray("v1"));
            }
            // The program saw its own v2 go out; the file will hold it.
            QCOMPARE(saveOver(a, "v2", "v3").kind, SaveOutcome::Saved);
            // A save that still expects v1 has missed v2.
            QCOMPARE(saveOver(a, "v1", "stale").kind, SaveOutcome::Changed);
            results = outer.finish();
        }
        QCOMPARE(contentOf(a), QByteArray("v3"));
        QCOMPARE(results.size(), std::size_t(1));
        QCOMPARE(results[0].outcome.kind, SaveOutcome::Saved);
        QCOMPARE(everything(tmp.path()), QStringList({"a.txt"}));
    }

    void conflictNames_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("free") << "shopping.txt" << QStringList()
                              << "shopping (conflict 2026-12-13 10.42).txt";
        QTest::newRow("taken once")
            << "shopping.txt" << QStringList({"shopping (conflict 2026-12-13 10.42).txt"})
            << "shopping (conflict 2026-12-13 10.42 2).txt";
        QTest::newRow("taken twice") << "shopping.txt"
                                     << QStringList({"shopping (conflict 2026-12-13 10.42).txt",
                                                     "shopping (conflict 2026-12-13 10.42 2).txt"})
                                     << "shopping (conflict 2026-12-13 10.42 3).txt";
        QTest::newRow("note id with a decimal point")
            << "46004.4458333333.txt" << QStringList()
            << "46004.4458333333 (conflict 2026-12-13 10.42).txt";
        QTest::newRow("no extension")
            << "README" << QStringList() << "README (conflict 2026-12-13 10.42)";
    }
    void conflictNames() {
        QFETCH(QString, note);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        const QDateTime when(QDate(2026, 12, 13), QTime(10, 42, 59));
        QCOMPARE(conflictName(note, when, [&](const QString& n) { return taken.contains(n); }),
                 name);
    }

    void savesThroughLinks_data() {
        QTest::addColumn<bool>("checked");
        QTest::newRow("unconditional") << false;
        QTest::newRow("checked") << true;
    }
    void savesThroughLinks() {
        QFETCH(bool, checked);
        // notes/n.txt -> notes/hop -> ../real/target.txt, links relative as
        // a person would make them.
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkdir("notes"));
        QVERIFY(QDir(tmp.path()).mkdir("real"));
        const QString target = tmp.path() + "/real/target.txt";
        const QString link = tmp.path() + "/notes/n.txt";
        put(target, "old");
        QCOMPARE(::symlink("../real/target.txt", QFile::encodeName(tmp.path() + "/notes/hop")), 0);
        QCOMPARE(::symlink("hop", QFile::encodeName(link)), 0);

        if (checked)
            QCOMPARE(saveOver(link, "old", "new").kind, SaveOutcome::Saved);
        else
            QVERIFY(writeFileAtomically(link, "new"));

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::symLinkTarget(link),
                 QFileInfo(tmp.path() + "/notes/hop").absoluteFilePath());
        QVERIFY(QFileInfo(tmp.path() + "/notes/hop").isSymLink());
        QCOMPARE(contentOf(target), QByteArray("new"));
        QCOMPARE(everything(tmp.path() + "/notes"), QStringList({"hop", "n.txt"}));
        QCOMPARE(everything(tmp.path() + "/real"), QStringList({"target.txt"}));

        // The check reads what the link leads to, so a change there is seen.
        put(target, "theirs");
        QCOMPARE(saveOver(link, "new", "newer").kind, SaveOutcome::Changed);
        QCOMPARE(contentOf(target), QByteArray("theirs"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void linkLoopIsNotReplaced() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt";
        QCOMPARE(::symlink("b.txt", QFile::encodeName(a)), 0);
        QCOMPARE(::symlink("a.txt", QFile::encodeName(tmp.path() + "/b.txt")), 0);
        QVERIFY(!writeFileAtomically(a, "x"));
        QVERIFY(QFileInfo(a).isSymLink());
        QCOMPARE(everything(tmp.path()), QStringList({"a.txt", "b.txt"}));
    }

    void stagedCopiesAreHiddenAndNamed() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt";
        put(a, "old");
        {
            SaveBatch batch;
            QVERIFY(writeFileAtomically(a, "new"));
            QStringList staged = everything(tmp.path());
            staged.removeAll("a.txt");
            QCOMPARE(staged.size(), 1);
            const QString name = staged.front();
            QVERIFY2(name.startsWith(u'.'), qPrintable(name));
            QVERIFY2(!name.endsWith(".txt", Qt::CaseInsensitive), qPrintable(name));
            QVERIFY2(name.contains(QSysInfo::machineHostName()), qPrintable(name));
            QVERIFY2(name.contains("." + QString::number(QCoreApplication::applicationPid()) + "."),
                     qPrintable(name));
            // This process is running: its copy stays, and the batch still ends well.
            removeUnfinishedSaves(tmp.path());
            QCOMPARE(everything(tmp.path()), QStringList({name, "a.txt"}));
        }
        QCOMPARE(contentOf(a), QByteArray("new"));
        QCOMPARE(everything(tmp.path()), QStringList({"a.txt"}));
    }

    void unfinishedSaves_data() {
        QTest::addColumn<QString>("name");    // {host} and {pid} filled in
        QTest::addColumn<QString>("process"); // "ended" or "running"
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<bool>("removed");
        const QString ours = ".a.txt.tbsave.{host}.{pid}.AbC123";
        QTest::newRow("this machine, process ended") << ours << "ended" << 0 << true;
        QTest::newRow("this machine, process running") << ours << "running" << 0 << false;
        QTest::newRow("this machine, running but stale") << ours << "running" << 61 << true;
        QTest::newRow("this machine, running, not quite stale") << ours << "running" << 59 << false;
        const QString theirs = ".a.txt.tbsave.elsewhere.example.org.{pid}.AbC123";
        QTest::newRow("other machine, fresh") << theirs << "ended" << 0 << false;
        QTest::newRow("other machine, stale") << theirs << "ended" << 61 << true;
        QTest::newRow("machine name with our name inside") << ".a.txt.tbsave.x{host}.{pid}.AbC123"
                                                           << "ended" << 0 << false;
        QTest::newRow("older version's name, fresh") << "a.txt.tbsave-AbC123"
                                                     << "ended" << 0 << false;
        QTest::newRow("older version's name, stale") << "a.txt.tbsave-AbC123"
                                                     << "ended" << 61 << true;
        QTest::newRow("a note, however old") << "a.txt"
                                             << "ended" << 600 << false;
        QTest::newRow("a hidden file of someone else's") << ".directory"
                                                         << "ended" << 600 << false;
        QTest::newRow("visible name in the staged form") << "a.txt.tbsave.{host}.{pid}.AbC123"
                                                         << "ended" << 600 << false;
    }
    void unfinishedSaves() {
        QFETCH(QString, name);
        QFETCH(QString, process);
        QFETCH(int, ageMinutes);
        QFETCH(bool, removed);
        const qint64 pid =
            process == "running" ? QCoreApplication::applicationPid() : tbtest::endedProcessId();
        name.replace("{host}", QSysInfo::machineHostName()).replace("{pid}", QString::number(pid));

        QTemporaryDir tmp;
        put(tmp.path() + "/b.txt", "note");
        put(tmp.path() + "/" + name, "half");
        setAge(tmp.path() + "/" + name, ageMinutes);
        removeUnfinishedSaves(tmp.path());
        QCOMPARE(QFileInfo::exists(tmp.path() + "/" + name), !removed);
        QCOMPARE(contentOf(tmp.path() + "/b.txt"), QByteArray("note"));
    }

    void unfinishedSaveBehindALinkStays() {
        // Only staged copies themselves go, never what a link points at.
        QTemporaryDir tmp;
        put(tmp.path() + "/keep.txt", "kept");
        const QString name = QStringLiteral(".a.txt.tbsave.%1.%2.AbC123")
                                 .arg(QSysInfo::machineHostName())
                                 .arg(tbtest::endedProcessId());
        QCOMPARE(::symlink("keep.txt", QFile::encodeName(tmp.path() + "/" + name)), 0);
        removeUnfinishedSaves(tmp.path());
        QVERIFY(QFileInfo(tmp.path() + "/" + name).isSymLink());
        QCOMPARE(contentOf(tmp.path() + "/keep.txt"), QByteArray("kept"));
    }

    void trash() {
        QTemporaryDir tmp;
        PrivateTrash privateTrash(tmp.path());
        QVERIFY(QDir(tmp.path()).mkdir("notes"));
        const QString note = tmp.path() + "/notes/n.txt";
        put(note, "first");
        QVERIFY(moveToTrash(note));
        QVERIFY(!QFileInfo::exists(note));
        const QString trash = tmp.path() + "/data/Trash";
        QCOMPARE(contentOf(trash + "/files/n.txt"), QByteArray("first"));
        const QByteArray info = contentOf(trash + "/info/n.txt.trashinfo");
        QVERIFY2(info.contains("Path=" + QUrl::toPercentEncoding(note, "/")), info.constData());

        // A second note of the same name does not replace the first in the trash.
        put(note, "second");
        QVERIFY(moveToTrash(note));
        QCOMPARE(contentOf(trash + "/files/n.txt"), QByteArray("first"));
        QStringList trashed = everything(trash + "/files");
        QCOMPARE(trashed.size(), 2);
        trashed.removeAll("n.txt");
        QCOMPARE(contentOf(trash + "/files/" + trashed.front()), QByteArray("second"));
        QVERIFY(QFileInfo::exists(trash + "/info/" + trashed.front() + ".trashinfo"));

        // Nothing there: nothing to do, and the file is not there.
        QVERIFY(moveToTrash(note));
    }

    void noTrashDeletes() {
        QTemporaryDir tmp;
        PrivateTrash privateTrash(tmp.path());
        // The data folder is a file: no trash can be made under it.
        put(tmp.path() + "/data", "not a folder");
        const QString note = tmp.path() + "/n.txt";
        put(note, "x");
        QVERIFY(moveToTrash(note));
        QVERIFY(!QFileInfo::exists(note));
        QCOMPARE(contentOf(tmp.path() + "/data"), QByteArray("not a folder"));
    }

    void stamps() {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/n.txt";
        QVERIFY(!fileExists(path));
        QVERIFY(!stampOf(path));
        put(path, "12345");
        QVERIFY(fileExists(path));
        const std::optional<FileStamp> first = stampOf(path);
        QVERIFY(first);
        QCOMPARE(first->size, std::int64_t(5));
        const QFileInfo info(path);
        QCOMPARE(first->modifiedNs / 1000000, info.lastModified().toMSecsSinceEpoch());
        QCOMPARE(stampOf(path), first);
        // Replaced by a save of the same size within the same clock tick: the
        // file is a new one, and the stamp says so.
        QVERIFY(writeFileAtomically(path, "54321"));
        QVERIFY(stampOf(path) != first);
        QCOMPARE(stampOf(path)->size, std::int64_t(5));
        // Through a link, the stamp is the file's.
        QCOMPARE(::symlink("n.txt", QFile::encodeName(tmp.path() + "/l.txt")), 0);
        QCOMPARE(stampOf(tmp.path() + "/l.txt"), stampOf(path));
        QCOMPARE(::symlink("gone.txt", QFile::encodeName(tmp.path() + "/dangling.txt")), 0);
        QVERIFY(!fileExists(tmp.path() + "/dangling.txt"));
        QVERIFY(!stampOf(tmp.path() + "/dangling.txt"));
    }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "test_saving.moc"
