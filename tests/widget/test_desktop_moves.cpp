// A note the user moves through the desktop (the window manager's drag, its
// window menu or keys, another program such as xdotool) once it is shown is
// saved where it stands; where the window manager puts a window as it maps
// it, or after the program's own move, is not the note's place.
#include <QtTest>

#include "app/frmmain.h"
#include "notes/frmnote.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

namespace {
// Longer than the window manager is given to place a window.
constexpr int kPlaced = 1700;
} // namespace

class TestDesktopMoves : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

  public:
    TestDesktopMoves() : NotesFolder(Listing::Unlisted) {}

  private slots:
    void init() {
        QVERIFY(openFolder());
        tb::lastNoteLeft = tb::lastNoteTop = 0;
    }
    void cleanup() { closeFolder(); }

    // Each row moves the note's window from outside the program (as the
    // window system reports a move it did not ask for) after `before`, and
    // says what the file holds at unload. The note stands at (100, 200) px,
    // 15 twips a pixel.
    void moves_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray moved = record(3750, 4500, 2000, 3000, "mv", 10, 0, false, 3000);
        QTest::newRow("once placed") << "wait" << moved;
        QTest::newRow("as the window manager places it") << "nothing" << placedNote("mv");
        QTest::newRow("right after the program moved it") << "program move" << placedNote("mv");
        QTest::newRow("shown again after hiding: placed again") << "hide, show" << placedNote("mv");
        QTest::newRow("moved away and back to the place the program gave")
            << "away" << placedNote("mv");
    }
    void moves() {
        QFETCH(QString, before);
        frmNote* note = openNote("mv.txt", placedNote("mv"));
        QVERIFY(note);
        QCOMPARE(note->pos(), QPoint(100, 200));
        if (before != QLatin1String("nothing")) QTest::qWait(kPlaced);
        if (before == QLatin1String("program move")) {
            note->Move(6000, 6000);
            settle();
        } else if (before == QLatin1String("hide, show")) {
            note->Hide();
            settle();
            note->Show();
            settle();
        } else if (before == QLatin1String("away")) {
            note->move(400, 400);
            settle();
            QCOMPARE(note->remembered().noteLeft, 6000);
        }
        note->move(before == QLatin1String("away") ? QPoint(100, 200) : QPoint(300, 250));
        settle();
        QTEST(unloadAndRead(note), "saved");
    }

    // Moved while rolled up: the strip and the unrolled note stay at the
    // new place, and it is saved there; sizes are not touched.
    void movedWhileRolledUp() {
        frmNote* note = openNote("up.txt", rolledUpNote("up"));
        QVERIFY(note);
        QTest::qWait(kPlaced);
        note->move(300, 250);
        settle();
        QCOMPARE(note->remembered().noteLeft, 4500);
        QCOMPARE(note->remembered().noteTop, 3750);
        QTest::qWait(kPlaced); // the toggle's own move is placed first
        note->Toggle();
        settle();
        QCOMPARE(note->pos(), QPoint(300, 250));
        // Unrolled at the end: the strip takes the note's width, as it always has.
        QCOMPARE(unloadAndRead(note), record(3750, 4500, 2000, 3000, "up", 10, 0, false, 3000));
    }

    // Saved while the program runs, not only at its end: a kill after the
    // move loses nothing.
    void savedWithoutAnExit() {
        frmNote* note = openNote("s.txt", placedNote("s"));
        QVERIFY(note);
        QTest::qWait(kPlaced);
        note->move(300, 250);
        QTRY_COMPARE_WITH_TIMEOUT(readFile("s.txt"),
                                  record(3750, 4500, 2000, 3000, "s", 10, 0, false, 3000), 10000);
    }
};

QTEST_MAIN(TestDesktopMoves)
#include "test_desktop_moves.moc"
