// Note ids of notes added from the tray for a user whose numbers have a
// decimal comma: the id is written the way that user writes numbers.
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "store/noteid.h"

#include "skipped.h"

class TestTrayLocale : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QLocale::system().decimalPoint() != QStringLiteral(","))
            QSKIP("the desktop did not take the decimal-comma locale");
    }

    void noteIdFor_data() {
        QTest::addColumn<double>("day");
        QTest::addColumn<QString>("id");
        QTest::newRow("noon") << 45292.5 << "45292,5.txt";
        QTest::newRow("one second after midnight") << 45292 + 1 / 86400.0 << "45292,0000115741.txt";
        // No grouping of the whole days.
        QTest::newRow("midnight") << 45292.0 << "45292.txt";
        QTest::newRow("six digits of days") << 100000.75 << "100000,75.txt";
    }
    void noteIdFor() {
        QFETCH(double, day);
        QFETCH(QString, id);
        QCOMPARE(tb::store::noteIdFor(day), id);
    }

    void addedNoteSavedUnderThatName() {
        tbtest::SkippedSteps::instance().start();
        // Skipped: the added note has no file yet (52).
        tbtest::expectSkipped({52});
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        tb::trayMode = true;
        tb::frmMain main;
        main.notePath = dir.path();
        main.IconEvent_MenuClick(2);
        QCOMPARE(main.notes.Count(), 1);
        tb::frmNote* note = main.notes.Item(1);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d+(,\\d+)?\\.txt$")).match(main.idOf(note)).hasMatch(),
            qPrintable(main.idOf(note)));
        note->Unload();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{main.idOf(note)});
        tbtest::checkNoUnexpectedSkips();
    }
};

int main(int argc, char** argv) {
    // Set before the application reads the desktop's locale.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTrayLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tray_locale.moc"
