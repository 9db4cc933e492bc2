// Saves that never overwrite what the program has not seen, conflict copies,
// saves through symbolic links, the staged copies' names and their clean-up,
// the trash, and the cheap change check.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/rounding.h"
#include "store/copyname.h"
#include "store/files.h"
#include "store/saving.h"
#include "store/savehooks.h"

#include "endedprocess.h"

using namespace tb::store;
using tb::platform::setClock;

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

void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Sets the program's clock for as long as it lives.
class SetClock {
  public:
    explicit SetClock(const QDateTime& when) {
        setClock(tb::dayCount(when.date().year(), when.date().month(), when.date().day(),
                              when.time().hour(), when.time().minute(), when.time().second()));
    }
    ~SetClock() { setClock(std::nullopt); }
};

// What a sync tool does to a note: writes its version beside it, then renames
// it over the note.
void landOver(const QString& path, const QByteArray& content) {
    put(path + ".incoming", content);
    QCOMPARE(::rename(QFile::encodeName(path + ".incoming").constData(),
                      QFile::encodeName(path).constData()),
             0);
}

// Runs `act` at the last moment of every save, for as long as it lives: after
// the save's last check, before its copy takes the note's place. With
// `refuse`, the file system is taken as one that cannot swap two names.
class AtTheLastMoment {
  public:
    AtTheLastMoment(std::function<void(const QString&)> act, bool refuse) {
        savehooks::beforeReplace = [this, act](const QString& target) {
            ++calls;
            act(target);
        };
        savehooks::refuseExchange = refuse;
    }
    ~AtTheLastMoment() {
        savehooks::beforeReplace = nullptr;
        savehooks::refuseExchange = false;
    }
    int calls = 0;
};

// Whether the file system under the folder swaps two names in one step (the
// kernel's renameat2 with RENAME_EXCHANGE).
bool swapsNames(const QString& folder) {
    const QByteArray a = QFile::encodeName(folder + "/.probe-a"),
                     b = QFile::encodeName(folder + "/.probe-b");
    for (const QByteArray& p : {a, b}) {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
    }
    const bool swapped =
        ::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 1u << 1) == 0;
    ::unlink(a.constData());
    ::unlink(b.constData());
    return swapped;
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

    void saveOverInBatchChecksAgainAtTheEnd_data() {
        // Where names cannot be swapped, the check before each rename is
        // all that stands between another program's version and our copy.
        QTest::addColumn<bool>("exchange");
        QTest::newRow("names swapped") << true;
        QTest::newRow("no swap: the check before the rename") << false;
    }
    void saveOverInBatchChecksAgainAtTheEnd() {
        QFETCH(bool, exchange);
        QTemporaryDir tmp;
        if (exchange && !swapsNames(tmp.path()))
            QSKIP("skipped: this file system cannot swap two names (renameat2 RENAME_EXCHANGE)");
        AtTheLastMoment noSwap([](const QString&) {}, !exchange);
        const QString a = tmp.path() + "/a.txt", b = tmp.path() + "/b.txt",
                      c = tmp.path() + "/c.txt", fresh = tmp.path() + "/fresh.txt";
        put(a, "a seen");
        put(b, "b seen");
        put(c, "c seen");
        std::vector<SaveBatch::Result> results;
        {
            SaveBatch batch;
            QCOMPARE(saveOver(a, "a seen", "a new", tmp.path() + "/a conflict.txt").kind,
                     SaveOutcome::Pending);
            QCOMPARE(saveOver(b, "b seen", "b new", tmp.path() + "/b conflict.txt").kind,
                     SaveOutcome::Pending);
            QCOMPARE(
                saveOver(fresh, std::nullopt, "fresh new", tmp.path() + "/f conflict.txt").kind,
                SaveOutcome::Pending);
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
                QCOMPARE(saveOver(a, "v1", "v2").kind, SaveOutcome::Pending);
                // An inner batch's end reports nothing and puts nothing in place.
                QCOMPARE(inner.finish().size(), std::size_t(0));
                QCOMPARE(contentOf(a), QByteArray("v1"));
            }
            // The program saw its own v2 go out; the file will hold it.
            QCOMPARE(saveOver(a, "v2", "v3").kind, SaveOutcome::Pending);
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
        // Without a time given, the program's clock's.
        SetClock clock(when);
        QCOMPARE(conflictName(note, [&](const QString& n) { return taken.contains(n); }), name);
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

    // A copy of a note with a long name still gets a name the file system
    // takes: as much of its note's name as fits, cut between characters,
    // still unique.
    void longNamesFit_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("stem"); // what the copy's name starts from
        const QString cjk = QString(83, QChar(0x65E5));                            // 249 bytes
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(62); // 248 bytes
        QTest::newRow("short, kept whole") << "shopping.txt" << "conflict" << "shopping";
        QTest::newRow("ascii, 251 bytes") << QString(247, u'a') + ".txt" << "conflict"
                                          << QString(247, u'a');
        QTest::newRow("CJK, 253 bytes") << cjk + ".txt" << "conflict" << cjk;
        QTest::newRow("CJK, rescued") << cjk + ".txt" << "unsaved" << cjk;
        QTest::newRow("emoji, never half a pair") << emoji + ".txt" << "conflict" << emoji;
        QTest::newRow("spaces where it is cut")
            << QString(218, u'a') + QString(30, u' ') + "b.txt" << "conflict"
            << QString(218, u'a') + QString(30, u' ') + "b";
        QTest::newRow("extension too long to keep") << "x." + QString(250, u'e') << "conflict"
                                                    << "note";
    }
    void longNamesFit() {
        QFETCH(QString, note);
        QFETCH(QString, why);
        QFETCH(QString, stem);
        const QDateTime when(QDate(2026, 12, 13), QTime(10, 42));
        QStringList made;
        auto taken = [&](const QString& n) { return made.contains(n); };
        for (int i = 0; i < 12; ++i)
            made << conflictName(note, when, taken, why);
        QCOMPARE(made.removeDuplicates(), 0);
        const QString stamp = " (" + why + " 2026-12-13 10.42";
        for (int i = 0; i < made.size(); ++i) {
            const QString& name = made[i];
            const QString tail = stamp + (i ? " " + QString::number(i + 1) : QString()) + ").txt";
            QVERIFY2(name.endsWith(tail), qPrintable(name));
            const QString kept = name.left(name.size() - tail.size());
            // As much of the stem as fits, whole characters, no space left at the cut.
            QVERIFY2(stem.startsWith(kept) && !kept.isEmpty() && !kept.endsWith(u' '),
                     qPrintable(name));
            QVERIFY2(nameFits(name) && name.toUtf8().size() <= 255, qPrintable(name));
            QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
            if (kept != stem) {
                qsizetype next = kept.size() + 1;
                if (stem[kept.size()].isHighSurrogate()) ++next;
                while (next < stem.size() && stem[next - 1] == u' ')
                    ++next;
                QVERIFY2(!nameFits(stem.left(next) + tail), qPrintable(name));
            }
        }
        // Each of them can really be made, and a rescued copy's numbered
        // name fits as well.
        QTemporaryDir tmp;
        for (const QString& name : made)
            QVERIFY2(writeFileAtomically(tmp.path() + "/" + name, "x"), qPrintable(name));
        const QString numbered = numberedName(made.front(), 123);
        QVERIFY2(numbered.endsWith(stamp + " 123).txt"), qPrintable(numbered));
        QVERIFY2(nameFits(numbered), qPrintable(numbered));
        QVERIFY(writeFileAtomically(tmp.path() + "/" + numbered, "x"));
    }

    // At the end the saves are staged first and put in place together: one
    // that cannot take its file's place is reported so, with the reason,
    // never as saved, and the note keeps what it held.
    void failureInABatchIsReported() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt", b = tmp.path() + "/b.txt";
        put(a, "a seen");
        put(b, "b seen");
        std::vector<SaveBatch::Result> results;
        {
            SaveBatch batch;
            QCOMPARE(saveOver(a, "a seen", "a new", tmp.path() + "/a conflict.txt").kind,
                     SaveOutcome::Pending);
            QVERIFY(writeFileAtomically(b, "b new"));
            savehooks::failPutInPlace = "Operation not permitted";
            results = batch.finish();
            savehooks::failPutInPlace.clear();
        }
        QCOMPARE(results.size(), std::size_t(2));
        for (const SaveBatch::Result& r : results) {
            QCOMPARE(r.outcome.kind, SaveOutcome::Failed);
            QCOMPARE(r.outcome.reason, QString("Operation not permitted"));
        }
        QCOMPARE(contentOf(a), QByteArray("a seen"));
        QCOMPARE(contentOf(b), QByteArray("b seen"));
        QCOMPARE(everything(tmp.path()), QStringList({"a.txt", "b.txt"}));
    }

    // The reason a save failed is the one its own failing call gave, even
    // after clean-up calls that fail in their turn.
    void failureSaysWhy() {
        QTemporaryDir tmp;
        const QString missing = tmp.path() + "/no such folder/a.txt";
        const SaveOutcome o = saveOver(missing, std::nullopt, "x");
        QCOMPARE(o.kind, SaveOutcome::Failed);
        QCOMPARE(o.reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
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
        // Visible, so no staged copy of ours: a user's file, however old.
        QTest::newRow("older version's name, stale") << "a.txt.tbsave-AbC123"
                                                     << "ended" << 61 << false;
        QTest::newRow("a user's file named like one") << "thesis.tbsave-final1"
                                                      << "ended" << 120 << false;
        QTest::newRow("hidden, five letters at the end") << ".a.txt.tbsave.{host}.{pid}.AbC12"
                                                         << "ended" << 120 << false;
        QTest::newRow("hidden, no process id") << ".a.txt.tbsave.{host}.x{pid}.AbC123"
                                               << "ended" << 120 << false;
        QTest::newRow("hidden, a space in the host") << ".a.txt.tbsave.my host.{pid}.AbC123"
                                                     << "ended" << 120 << false;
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
        // The note the copies stand for is there (see the next test for one that is not).
        if (name != "a.txt") put(tmp.path() + "/a.txt", "note a");
        put(tmp.path() + "/" + name, "half");
        // Ages count from the program's clock, set years before the real one:
        // by the real clock every copy here would be stale.
        const QDateTime written(QDate(2020, 1, 1), QTime(10, 0));
        setModified(tmp.path() + "/" + name, written);
        SetClock clock(written.addSecs(60 * ageMinutes));
        removeUnfinishedSaves(tmp.path());
        QCOMPARE(QFileInfo::exists(tmp.path() + "/" + name), !removed);
        QCOMPARE(contentOf(tmp.path() + "/b.txt"), QByteArray("note"));
    }

    // A save killed, or failed half way, while its note's name held nothing
    // (a new note's first save; a replace that lost the old file) leaves the
    // note's only bytes in its staged copy: they take the note's name back.
    void unfinishedSaveOfAMissingNoteBecomesIt_data() {
        QTest::addColumn<bool>("noteThere");
        QTest::newRow("note there: the copy goes") << true;
        QTest::newRow("note missing: the copy is the note") << false;
    }
    void unfinishedSaveOfAMissingNoteBecomesIt() {
        QFETCH(bool, noteThere);
        QTemporaryDir tmp;
        if (noteThere) put(tmp.path() + "/a.txt", "the note");
        const QString name = QStringLiteral(".a.txt.tbsave.%1.%2.AbC123")
                                 .arg(QSysInfo::machineHostName())
                                 .arg(tbtest::endedProcessId());
        put(tmp.path() + "/" + name, "the new bytes");
        removeUnfinishedSaves(tmp.path());
        QCOMPARE(everything(tmp.path()), QStringList({"a.txt"}));
        QCOMPARE(contentOf(tmp.path() + "/a.txt"),
                 QByteArray(noteThere ? "the note" : "the new bytes"));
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

        // A note with no name left gives the folder's own path: the folder
        // and what it holds stay where they are.
        put(note, "third");
        QVERIFY(!moveToTrash(tmp.path() + "/notes/"));
        QVERIFY(!moveToTrash(tmp.path() + "/notes"));
        QCOMPARE(contentOf(note), QByteArray("third"));
        QCOMPARE(everything(trash + "/files").size(), 2);
    }

    void trashDateIsTheClocks() {
        QTemporaryDir tmp;
        PrivateTrash privateTrash(tmp.path());
        const QString note = tmp.path() + "/n.txt";
        put(note, "x");
        {
            SetClock clock(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
            QVERIFY(moveToTrash(note));
        }
        const QByteArray info = contentOf(tmp.path() + "/data/Trash/info/n.txt.trashinfo");
        QVERIFY2(info.contains("\nDeletionDate=2021-03-04T05:06:07\n"), info.constData());
    }

    void lateChange_data() {
        // Something lands on the note after the save's last check, just
        // before its copy takes the note's place. "(none)" is no file.
        QTest::addColumn<bool>("exchange"); // whether the file system swaps names
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QByteArray>("seen");
        QTest::addColumn<QByteArray>("landing"); // "(gone)": the note is removed
        QTest::addColumn<bool>("withConflictPath");
        QTest::addColumn<SaveOutcome::Kind>("kind");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<QByteArray>("conflictAfter");
        const QByteArray none("(none)");
        QTest::newRow("swapped: theirs kept, ours to the conflict copy")
            << true << false << QByteArray("old") << QByteArray("theirs") << true
            << SaveOutcome::Changed << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("swapped in a batch")
            << true << true << QByteArray("old") << QByteArray("theirs") << true
            << SaveOutcome::Changed << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("swapped, no conflict path: ours dropped")
            << true << false << QByteArray("old") << QByteArray("theirs") << false
            << SaveOutcome::Changed << QByteArray("theirs") << none;
        QTest::newRow("swapped, same bytes landing: saved")
            << true << false << QByteArray("old") << QByteArray("old") << true << SaveOutcome::Saved
            << QByteArray("new") << none;
        QTest::newRow("swapped, removed at the last moment: not made again")
            << true << false << QByteArray("old") << QByteArray("(gone)") << true
            << SaveOutcome::Changed << none << QByteArray("new");
        QTest::newRow("new note, made meanwhile: theirs kept")
            << true << false << none << QByteArray("theirs") << true << SaveOutcome::Changed
            << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("new note in a batch, made meanwhile: theirs kept")
            << true << true << none << QByteArray("theirs") << true << SaveOutcome::Changed
            << QByteArray("theirs") << QByteArray("new");
        QTest::newRow("no swap, new note made meanwhile: theirs kept")
            << false << false << none << QByteArray("theirs") << true << SaveOutcome::Changed
            << QByteArray("theirs") << QByteArray("new");
        // Where names cannot be swapped the check just before the rename is
        // the last: what lands after it is replaced. Pinned, so the hook is
        // known to act after the check (or the rows above would prove nothing).
        QTest::newRow("no swap: the last check's window remains")
            << false << false << QByteArray("old") << QByteArray("theirs") << true
            << SaveOutcome::Saved << QByteArray("new") << none;
        QTest::newRow("no swap in a batch: the same")
            << false << true << QByteArray("old") << QByteArray("theirs") << true
            << SaveOutcome::Saved << QByteArray("new") << none;
    }
    void lateChange() {
        QFETCH(bool, exchange);
        QFETCH(bool, batch);
        QFETCH(QByteArray, seen);
        QFETCH(QByteArray, landing);
        QFETCH(bool, withConflictPath);
        QFETCH(SaveOutcome::Kind, kind);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QByteArray, conflictAfter);
        const QByteArray none("(none)");

        QTemporaryDir tmp;
        if (exchange && !swapsNames(tmp.path()))
            QSKIP("skipped: this file system cannot swap two names (renameat2 RENAME_EXCHANGE)");
        const QString path = tmp.path() + "/shopping.txt";
        const QString conflict = tmp.path() + "/shopping (conflict).txt";
        if (seen != none) put(path, seen);
        const std::optional<std::string> expected =
            seen == none ? std::nullopt : std::optional<std::string>(seen.toStdString());

        QStringList targets;
        AtTheLastMoment late(
            [&](const QString& target) {
                targets << target;
                if (late.calls > 1) return; // the swap back: nothing more lands
                if (landing == "(gone)")
                    QVERIFY(QFile::remove(target));
                else
                    landOver(target, landing);
            },
            !exchange);
        SaveOutcome outcome;
        if (batch) {
            SaveBatch saves;
            QCOMPARE(saveOver(path, expected, "new", withConflictPath ? conflict : QString()).kind,
                     SaveOutcome::Pending);
            QCOMPARE(late.calls, 0); // nothing is put in place before the batch ends
            const std::vector<SaveBatch::Result> results = saves.finish();
            QCOMPARE(results.size(), std::size_t(1));
            outcome = results.front().outcome;
        } else {
            outcome = saveOver(path, expected, "new", withConflictPath ? conflict : QString());
        }
        // A late change that came out of the swap is swapped back: the hook
        // runs before that too.
        const bool swappedBack = exchange && seen != none && landing != seen && landing != "(gone)";
        QCOMPARE(late.calls, swappedBack ? 2 : 1);
        QCOMPARE(targets, QStringList(late.calls, path));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(contentOf(path), fileAfter);
        QCOMPARE(contentOf(conflict), conflictAfter);
        const QString savedAs = kind == SaveOutcome::Saved                         ? path
                                : kind == SaveOutcome::Changed && withConflictPath ? conflict
                                                                                   : QString();
        QCOMPARE(outcome.savedAs, savedAs);
        // Nothing staged is left, and nothing else is made.
        QStringList left = everything(tmp.path());
        left.removeAll("shopping.txt");
        left.removeAll("shopping (conflict).txt");
        QCOMPARE(left, QStringList());
    }

    void twoLateChanges_data() {
        // One version lands before the swap, and something more happens
        // between the swap and the swap back.
        QTest::addColumn<QByteArray>("second"); // "(gone)": the note is removed
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("conflictCopy");
        const QString copy = "shopping (conflict 2026-12-13 10.42).txt";
        QTest::newRow("another version lands")
            << QByteArray("theirs 2") << QStringList({copy, "shopping (mine).txt", "shopping.txt"})
            << QByteArray("theirs 2");
        QTest::newRow("the note is removed")
            << QByteArray("(gone)") << QStringList({"shopping (mine).txt", "shopping.txt"})
            << QByteArray("(none)");
    }
    void twoLateChanges() {
        // The note keeps the first outside version, a second one becomes a
        // conflict copy named at the program's clock, and ours goes to its
        // conflict path from memory.
        QFETCH(QByteArray, second);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, conflictCopy);
        QTemporaryDir tmp;
        if (!swapsNames(tmp.path()))
            QSKIP("skipped: this file system cannot swap two names (renameat2 RENAME_EXCHANGE)");
        const QString path = tmp.path() + "/shopping.txt";
        const QString mine = tmp.path() + "/shopping (mine).txt";
        put(path, "old");
        SetClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 42)));
        AtTheLastMoment late(
            [&](const QString& target) {
                if (late.calls == 1)
                    landOver(target, "theirs 1");
                else if (second == "(gone)")
                    QVERIFY(QFile::remove(target));
                else
                    landOver(target, second);
            },
            false);
        const SaveOutcome outcome = saveOver(path, "old", "new", mine);
        QCOMPARE(late.calls, 2);
        QCOMPARE(outcome.kind, SaveOutcome::Changed);
        QCOMPARE(outcome.savedAs, mine);
        QCOMPARE(contentOf(path), QByteArray("theirs 1"));
        QCOMPARE(contentOf(mine), QByteArray("new"));
        QCOMPARE(contentOf(tmp.path() + "/shopping (conflict 2026-12-13 10.42).txt"), conflictCopy);
        QCOMPARE(everything(tmp.path()), files);
    }

    void noTrashDeletes() {
        QTemporaryDir tmp;
        PrivateTrash privateTrash(tmp.path());
        // The data folder is a file: no trash can be made under it.
        put(tmp.path() + "/data", "not a folder");
        const QString note = tmp.path() + "/n.txt";
        put(note, "x");
        // Nor anywhere else: not in the working folder either.
        QVERIFY(QDir(tmp.path()).mkdir("work"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.path() + "/work"));
        const bool trashed = moveToTrash(note);
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(trashed);
        QVERIFY(!QFileInfo::exists(note));
        QCOMPARE(contentOf(tmp.path() + "/data"), QByteArray("not a folder"));
        QCOMPARE(everything(tmp.path() + "/work"), QStringList());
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
