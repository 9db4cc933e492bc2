// A new note's file name from the moment it was added, and the next free
// one when that name is taken.
#include <QtTest>

#include <QSet>

#include "platform/rounding.h"
#include "store/noteid.h"

class TestNoteId : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a day count, whose fraction is the time of day at 1/86400 per second, with
    // the expected id: the number in at most fifteen significant digits, trailing zeros dropped,
    // then ".txt".
    void noteIdFor_data() {
        QTest::addColumn<double>("day");
        QTest::addColumn<QString>("id");
        QTest::newRow("noon") << 45292.5 << "45292.5.txt";
        // 1/86400 is 0.0000115740740…; with five digits before the point, fifteen significant
        // digits leave ten decimals, and the tenth rounds up to give …0000115741.
        QTest::newRow("one second after midnight") << 45292 + 1 / 86400.0 << "45292.0000115741.txt";
        // A whole day count has no fraction to show, so the id has no decimal point.
        QTest::newRow("midnight") << 45292.0 << "45292.txt";
        QTest::newRow("last second of the day")
            << 45292 + 86399 / 86400.0 << "45292.9999884259.txt";
        QTest::newRow("quarter") << 45292.25 << "45292.25.txt";
        // Fifteen significant digits, the last one rounded.
        QTest::newRow("08:00:00") << tb::dayCount(2024, 1, 1, 8, 0, 0) << "45292.3333333333.txt";
        QTest::newRow("16:00:00") << tb::dayCount(2024, 1, 1, 16, 0, 0) << "45292.6666666667.txt";
        // Six digits before the point still leave room for the two decimals that .75 needs.
        QTest::newRow("six digits of days") << 100000.75 << "100000.75.txt";
        // The calendar rows must give the same ids as the literal rows above them, so dayCount and
        // noteIdFor are checked together.
        QTest::newRow("from the calendar, noon")
            << tb::dayCount(2024, 1, 1, 12, 0, 0) << "45292.5.txt";
        QTest::newRow("from the calendar, one second")
            << tb::dayCount(2024, 1, 1, 0, 0, 1) << "45292.0000115741.txt";
        QTest::newRow("from the calendar, 18:00:00")
            << tb::dayCount(2024, 1, 1, 18, 0, 0) << "45292.75.txt";
    }
    void noteIdFor() {
        QFETCH(double, day);
        QFETCH(QString, id);
        QCOMPARE(tb::store::noteIdFor(day), id);
    }

    // Each row lists the ids already taken when a note is added at noon; candidates are tried from
    // that moment on, one second later each time.
    void freeNoteId_data() {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("id");
        QTest::newRow("free") << QStringList{} << "45292.5.txt";
        // 45292.5 + 1/86400 rounds in its fifteenth digit to 45292.5000115741.
        QTest::newRow("this second taken") << QStringList{"45292.5.txt"} << "45292.5000115741.txt";
        // Each taken id adds one second to the day count, so the last digit
        // is that of the sum.
        QTest::newRow("two seconds taken")
            << QStringList{"45292.5.txt", "45292.5000115741.txt"} << "45292.5000231482.txt";
        // Only the candidates asked about matter: the first one is free, so the taken later second
        // is never reached.
        QTest::newRow("a later second taken, this one free")
            << QStringList{"45292.5000115741.txt"} << "45292.5.txt";
    }
    void freeNoteId() {
        QFETCH(QStringList, taken);
        QFETCH(QString, id);
        // The predicate answers "taken" for exactly the ids in this set.
        const QSet<QString> set(taken.begin(), taken.end());
        QCOMPARE(tb::store::freeNoteId(
                     tb::dayCount(2024, 1, 1, 12, 0, 0),
                     [&](const QString& candidate) { return set.contains(candidate); }),
                 id);
    }

    // The predicate says every candidate is taken, yet a .txt id must still come back after more
    // than 1000 and at most 100001 questions.
    void freeNoteIdGivesUpRatherThanLoopingForever() {
        int asked = 0;
        const QString id = tb::store::freeNoteId(45292.5, [&](const QString&) {
            ++asked;
            return true;
        });
        QVERIFY(id.endsWith(QStringLiteral(".txt")));
        QVERIFY(asked > 1000);
        QVERIFY(asked <= 100001);
    }
};

QTEST_MAIN(TestNoteId)
#include "test_noteid.moc"
