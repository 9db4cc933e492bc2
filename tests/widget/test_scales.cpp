// A note moved between screens of different scales (see
// data/mixed_scales.json): its '?' and pointers are drawn anew for the
// screen it is on.
#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "notes/frmnote.h"
#include "notes/notepictures.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::record;
using tbtest::settle;

// Runs on two screens, the first at scale 1 and the second at scale 2, which initTestCase checks
// first. Each test opens a note in a fresh folder, moves it from one screen to the other and back,
// and checks that its pictures and cursors are drawn again for the screen it reaches.
class TestScales : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;

    // Sizes are logical, so pixel sizes grow with the scale. At dpr 2 the '?' is 32x32 pixels and
    // each cursor picture is 64x64. Hot spots stay in logical units, so they are the same on both
    // screens.
    static void checkPictures(frmNote* note, qreal dpr) {
        const QPixmap q = note->Image1->pixmap();
        QCOMPARE(q.devicePixelRatio(), dpr);
        QCOMPARE(q.size(), QSize(16, 16) * dpr);
        for (const QCursor& c :
             {note->cursor(), note->Image1->cursor(), note->Label1->cursor()}) {
            QCOMPARE(c.pixmap().devicePixelRatio(), dpr);
            QCOMPARE(c.pixmap().size(), QSize(32, 32) * dpr);
        }
        QCOMPARE(note->Image1->cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(note->cursor().hotSpot(), QPoint(10, 10));
    }

  private slots:
    // Stops the run early when the platform does not give exactly the two screens and scales that
    // the moves below depend on.
    void initTestCase() {
        keepAlive_ = tbtest::keepProgramAlive();
        const auto screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(0)->devicePixelRatio(), 1.0);
        QCOMPARE(screens.at(1)->devicePixelRatio(), 2.0);
    }
    void init() {
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        QVERIFY(openFolder());
    }
    void cleanup() { closeFolder(); }

    void picturesFollowTheScreen() {
        // The first two values are top and left in twips, so the note starts at 100 px by 100 px,
        // on the first screen.
        frmNote* note = openNote("n.txt", record(1500, 1500, 2505, 3060, "n", 10, 0, false, 3060));
        QVERIFY(note);
        QCOMPARE(note->screen(), QGuiApplication::screens().at(0));
        checkPictures(note, 1);

        // Onto the doubled screen, whose logical area starts at x 1280.
        note->Move(1400 * 15, 100 * 15);
        // A change of screen may come through queued events, so the screen is checked again until
        // it changes or the check times out.
        settle();
        QTRY_COMPARE(note->screen(), QGuiApplication::screens().at(1));
        checkPictures(note, 2);
        // Drawn at the finer pixels, not the plain picture blown up.
        const QImage sharp = note->Image1->pixmap().toImage();
        // The scale-1 '?' stretched to 32x32 pixels. The finer picture must not match it.
        const QImage blown = tb::questionMarkPicture(1).toImage().scaled(32, 32);
        // Both images are put in the same format first, so any difference comes from their pixels
        // and not from how they are stored.
        QVERIFY(sharp.convertToFormat(blown.format()) != blown);

        // 1500 twips is 100 px, which puts the note back on the first screen.
        note->Move(1500, 1500);
        settle();
        QTRY_COMPARE(note->screen(), QGuiApplication::screens().at(0));
        checkPictures(note, 1);
    }
};

QTEST_MAIN(TestScales)
#include "test_scales.moc"
