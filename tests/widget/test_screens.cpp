// Notes on two screens of different sizes side by side: the main one (the
// offscreen platform makes the first by name the primary) at
// x 1024, a smaller one to its left and 200 px lower (see
// data/two_screens.json).
#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "platform/system.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::record;
using tbtest::settle;

class TestScreens : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;

  private slots:
    void initTestCase() {
        keepAlive_ = tbtest::keepProgramAlive();
        const auto screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(1024, 0, 1280, 800));
        QCOMPARE(screens.at(1)->geometry(), QRect(0, 200, 1024, 768));
    }

    void init() {
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        QVERIFY(openFolder());
    }
    void cleanup() { closeFolder(); }

    // Where a note saved at `saved` (pixels) shows; its own place is what
    // it writes back, wherever it shows.
    void shownWhereReachable_data() {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("on the smaller screen") << QPoint(100, 700) << QPoint(100, 700);
        QTest::newRow("'?' and strip across both screens") << QPoint(1000, 300) << QPoint(1000, 300);
        // Nearest is the smaller screen, whose top is 200 px lower.
        QTest::newRow("above the smaller screen") << QPoint(100, 50) << QPoint(100, 200);
        QTest::newRow("below the main screen, right of the smaller")
            << QPoint(1500, 900) << QPoint(1500, 800 - 167);
        QTest::newRow("above the main screen") << QPoint(1500, -100) << QPoint(1500, 0);
        QTest::newRow("past the main screen") << QPoint(2600, 100) << QPoint(2304 - 204, 100);
    }
    void shownWhereReachable() {
        QFETCH(QPoint, saved);
        QFETCH(QPoint, shown);
        // 204 x 167 px with its frame: 3060 x 2505 twips of client area.
        const QByteArray file =
            record(saved.y() * 15, saved.x() * 15, 2505, 3060, "two screens", 10, 0, false, 3060);
        frmNote* note = openNote("n.txt", file);
        QVERIFY(note);
        QCOMPARE(note->size(), QSize(204, 167));
        QCOMPARE(note->pos(), shown);
        tbtest::checkRollKeepsPlace(note);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(unloadAndRead(note), file);
    }

    void welcomeNoteOnTheMainScreen() {
        // Skipped: the welcome record ends after its text.
        tbtest::expectSkipped({62});
        main_->initnote();
        frmNote* note = openNote(QStringLiteral("Hello.txt"));
        QVERIFY(note);
        // Its top-left corner at the middle of the main screen, wherever
        // that screen stands among the others.
        QCOMPARE(note->pos(), QPoint(1024 + 640, 400));
        QCOMPARE(note->Left(), (1024 + 640) * 15.0);
        QCOMPARE(note->Top(), 400 * 15.0);
    }
};

QTEST_MAIN(TestScreens)
#include "test_screens.moc"
