// Pieces of the window layer that need no window: the keyed collection, the
// folder listing, number conversions, the clock and atomic saves.
#include <QtTest>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/clock.h"
#include "platform/collection.h"
#include "platform/onerror.h"
#include "platform/rounding.h"
#include "store/copyname.h"
#include "store/files.h"
#include "store/saving.h"

#include "endedprocess.h"

using namespace tb;
using namespace tb::platform;
using namespace tb::store;

namespace {
void touch(const QString& path, const QByteArray& content = "x") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
QStringList listAll(const QString& pattern, int attributes = Normal) {
    DirListing l;
    QStringList out;
    for (QString n = l.First(pattern, attributes); !n.isEmpty(); n = l.Next())
        out << n;
    return out;
}
} // namespace

class TestFramework : public QObject {
    Q_OBJECT
  private slots:
    void collection() {
        KeyedCollection<int> c;
        c.Add(1, "a.txt");
        c.Add(2, "B.txt");
        c.Add(3, "c.txt");
        // Keys ignore letter case; a second add of a present key changes nothing.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.Add(9, "A.TXT"));
        QCOMPARE(c.Count(), 3);
        QCOMPARE(c.Item(1), 1);
        QCOMPARE(c.Item("b.TXT"), 2);
        // Removing shifts later entries up one position.
        c.Remove("b.txt");
        QCOMPARE(c.Count(), 2);
        QCOMPARE(c.Item(2), 3);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.Item(3));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.Item(0));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.Remove("b.txt"));
    }

    void listing() {
        QTemporaryDir tmp;
        const QString d = tmp.path();
        touch(d + "/b.txt");
        touch(d + "/A.txt");
        touch(d + "/c.TXT");
        touch(d + "/a.txt.bak");
        touch(d + "/notes.dat");
        touch(d + "/.hidden.txt");
        QVERIFY(QDir(d).mkdir("folder.txt"));
        QVERIFY(QDir(d).mkdir(".hiddenfolder"));
        // A dangling symbolic link, also on Windows (where QFile::link makes a
        // shortcut) when the account may make one there.
        std::error_code noLink;
        std::filesystem::create_symlink(std::filesystem::path(d.toStdWString() + L"/missing"),
                                        std::filesystem::path(d.toStdWString() + L"/dangling.txt"),
                                        noLink);
        // Ordinary visible files matching without regard to case, sorted the same way.
        QCOMPARE(listAll(d + "/*.txt"), QStringList({"A.txt", "b.txt", "c.TXT"}));
        // With the directory attribute, folders join in; hidden ones never.
        QCOMPARE(listAll(d + "/*.txt", Directory),
                 QStringList({"A.txt", "b.txt", "c.TXT", "folder.txt"}));
        // A plain path names that one entry, a folder only with the attribute.
        QCOMPARE(listAll(d + "/folder.txt", Directory), QStringList({"folder.txt"}));
        QCOMPARE(listAll(d + "/folder.txt"), QStringList());
        QCOMPARE(listAll(d + "/notes.dat"), QStringList({"notes.dat"}));
        QCOMPARE(listAll(d + "/nothing"), QStringList());
        QCOMPARE(listAll(d + "/nothere/*.txt"), QStringList());
    }

    void listingOrderIsStable() {
        // Names that differ only in case (possible here, not on Windows) keep one order.
        QTemporaryDir tmp;
        for (const char* n : {"note.txt", "Note.txt", "NOTE.txt", "apple.txt", "Zed.txt"})
            touch(tmp.path() + "/" + n);
        if (QDir(tmp.path()).count() != 2 + 5) QSKIP("this file system ignores letter case");
        const QStringList expected{"apple.txt", "NOTE.txt", "Note.txt", "note.txt", "Zed.txt"};
        QCOMPARE(listAll(tmp.path() + "/*.txt"), expected);
        QCOMPARE(listAll(tmp.path() + "/*.txt"), expected);
    }

    void wildcards_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star") << "*.txt"
                              << "note.txt" << true;
        QTest::newRow("case") << "*.txt"
                              << "NOTE.TXT" << true;
        QTest::newRow("only the extension") << "*.txt"
                                            << ".txt" << true;
        QTest::newRow("longer extension") << "*.txt"
                                          << "a.txtx" << false;
        QTest::newRow("two dots") << "*.txt"
                                  << "a.b.txt" << true;
        QTest::newRow("question mark") << "?.txt"
                                       << "ab.txt" << false;
        QTest::newRow("backtracking") << "*a*b"
                                      << "xaxxab" << true;
    }
    void wildcards() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(wildcardMatch(pattern, name), matches);
    }

    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("half down to even") << 7200.5 << 7200;
        QTest::newRow("half up to even") << 7201.5 << 7202;
        QTest::newRow("negative half") << -2.5 << -2;
        QTest::newRow("design font size") << 9.75 << 10;
        QTest::newRow("below half") << 0.49 << 0;
        QTest::newRow("largest") << 2147483647.0 << 2147483647;
        QTest::newRow("smallest") << -2147483648.0 << (-2147483647 - 1);
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(toInt32HalfEven(value).value(), expected);
    }
    void roundingOverflow() {
        QVERIFY(!toInt32HalfEven(2147483647.5).has_value()); // rounds to 2^31
        QVERIFY(!toInt32HalfEven(-2147483649.0).has_value());
        QVERIFY(!toInt32HalfEven(std::nan("")).has_value());
    }

    void dayCounts() {
        QCOMPARE(dayCount(1899, 12, 30, 0, 0, 0), 0.0);
        QCOMPARE(dayCount(2024, 1, 1, 12, 0, 0), 45292.5);
        QCOMPARE(dayCount(2024, 1, 1, 0, 0, 1), 45292 + 1 / 86400.0);
        QVERIFY(nowAsDayCount() > 46000); // after 2025
    }

    void clockCanBeSet() {
        const double real = nowAsDayCount();
        setClock(45292.5);
        QCOMPARE(nowAsDayCount(), 45292.5);
        setClock(std::nullopt);
        QVERIFY(nowAsDayCount() >= real);
        QVERIFY(nowAsDayCount() < real + 1); // the real clock again, not the set one
    }

    void currentDateTimeFollowsTheSetClock_data() {
        QTest::addColumn<double>("count");
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("noon") << 45292.5 << QDateTime(QDate(2024, 1, 1), QTime(12, 0));
        QTest::newRow("to the second") << dayCount(2026, 12, 13, 10, 42, 5)
                                       << QDateTime(QDate(2026, 12, 13), QTime(10, 42, 5));
        // A fraction a hair below midnight is the next day, not 24:00.
        QTest::newRow("last half second of a day")
            << 45292.0 - 0.4 / 86400 << QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        QTest::newRow("day 0") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    }
    void currentDateTimeFollowsTheSetClock() {
        QFETCH(double, count);
        QFETCH(QDateTime, when);
        setClock(count);
        const QDateTime now = currentDateTime();
        setClock(std::nullopt);
        QCOMPARE(now, when);
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
        // The real clock again.
        QVERIFY(qAbs(currentDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void atomicSave() {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/n.txt";
        touch(path, "old");
        QVERIFY(writeFileAtomically(path, "new\r\n"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new\r\n"));
        // Nothing is left behind beside the note.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"n.txt"}));
        // A folder that is gone: nothing written, and the caller is told.
        QVERIFY(!writeFileAtomically(tmp.path() + "/gone/n.txt", "x"));
        QCOMPARE(readWholeFile(tmp.path() + "/gone/n.txt"), std::nullopt);
    }

    void batchedSaves() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a.txt", b = tmp.path() + "/b.txt";
        touch(a, "old a");
        {
            SaveBatch batch;
            QVERIFY(writeFileAtomically(a, "new a"));
            QVERIFY(writeFileAtomically(b, "first b"));
            QVERIFY(writeFileAtomically(b, "new b")); // the later save wins
            // Until the batch ends the notes hold what they held.
            QCOMPARE(readWholeFile(a), std::optional<std::string>("old a"));
            QCOMPARE(readWholeFile(b), std::nullopt);
            // The staged copies are never listed as notes.
            DirListing l;
            QCOMPARE(l.First(tmp.path() + "/*.txt"), QString("a.txt"));
            QCOMPARE(l.Next(), QString());
        }
        QCOMPARE(readWholeFile(a), std::optional<std::string>("new a"));
        QCOMPARE(readWholeFile(b), std::optional<std::string>("new b"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.txt", "b.txt"}));
        // What a killed batch leaves behind is cleared; notes stay.
        const QString left = QStringLiteral(".a.txt.tbsave.%1.%2.AbC123")
                                 .arg(QSysInfo::machineHostName())
                                 .arg(tbtest::endedProcessId());
        touch(tmp.path() + "/" + left, "half");
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({left, "a.txt", "b.txt"}));
        removeUnfinishedSaves(tmp.path());
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.txt", "b.txt"}));
        // A folder that is gone fails at once, even in a batch.
        SaveBatch batch;
        QVERIFY(!writeFileAtomically(tmp.path() + "/gone/c.txt", "x"));
    }

    void continueOnError() {
        ResumeNext step;
        clearError();
        int ran = 0;
        QVERIFY(!step([&] { throw RuntimeError(ErrBadFileNumber); }));
        QVERIFY(step([&] { ++ran; }));
        QCOMPARE(ran, 1);
        QCOMPARE(lastError(), int(ErrBadFileNumber));
        clearError();
        QCOMPARE(lastError(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFramework)
#include "test_framework.moc"
