// A note the user moves through the desktop (the window manager's drag, its
// window menu or keys, another program such as xdotool) once it is shown is
// saved where it stands. Where the window manager puts a window before it
// shows it, a late report of the place a move of the program's own left,
// and the moves that follow a change of the screens are not the note's
// place. A move "through the desktop" here is QWidget::move, which reaches
// the note as the window system's report of a move it did not ask for.
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "notes/shangle.h"
#include "platform/clock.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

namespace tbtest {
// A form that counts the moves it is told are the user's.
struct KeptForm : tb::platform::Form {
    int moves = 0;
    void OnMovedByDesktop() override { ++moves; }
};
} // namespace tbtest

class TestDesktopMoves : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

  public:
    TestDesktopMoves() = default;

  private slots:
    void init() {
        QVERIFY(openFolder());
        tb::lastNoteLeft = tb::lastNoteTop = 0;
    }
    void cleanup() {
        tb::platform::setSteadyClock(std::nullopt);
        closeFolder();
    }

    // Each row does `before` to the shown note standing at (100, 200) px
    // (15 twips a pixel), then moves its window to `to` from outside the
    // program, and says what the file holds at unload.
    void moves_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray moved = record(3750, 4500, 2000, 3000, "mv", 10, 0, false, 3000);
        const QPoint elsewhere(300, 250);
        QTest::newRow("shown") << "nothing" << elsewhere << moved;
        QTest::newRow("shown again, then moved") << "hide, show, expose" << elsewhere << moved;
        QTest::newRow("shown again, not yet exposed: the window manager placing it")
            << "hide, show" << elsewhere << placedNote("mv");
        QTest::newRow("after the program's move, a move of the user's")
            << "program move" << elsewhere << moved;
        QTest::newRow("screens changed: the window manager's move")
            << "screen change" << elsewhere << placedNote("mv");
        QTest::newRow("screens changed, exposed again: the window manager's late move")
            << "screen change, expose" << elsewhere << placedNote("mv");
        QTest::newRow("screens changed, then the user at the note")
            << "screen change, key" << elsewhere << moved;
        QTest::newRow("screens changed a while ago, then a move of the user's")
            << "screen change, quiet" << elsewhere << moved;
        QTest::newRow("minimised: the window system's parking place")
            << "minimise" << QPoint(-32000, -32000) << placedNote("mv");
        // GNOME keeps a minimised XWayland window drawn: when it is shown
        // again (after showing the desktop) no new expose follows.
        QTest::newRow("shown again while still exposed, then moved")
            << "show event" << elsewhere << moved;
    }
    void moves() {
        QFETCH(QString, before);
        QFETCH(QPoint, to);
        frmNote* note = openNote("mv.txt", placedNote("mv"));
        QVERIFY(note);
        QCOMPARE(note->pos(), QPoint(100, 200));
        if (before.startsWith(QLatin1String("hide, show"))) {
            note->Hide();
            settle();
            note->Show();
            if (before.endsWith(QLatin1String("expose"))) settle();
        } else if (before == QLatin1String("program move")) {
            note->Move(6000, 6000);
            settle();
        } else if (before.startsWith(QLatin1String("screen change"))) {
            tb::platform::setSteadyClock(1000);
            QScreen* screen = QGuiApplication::primaryScreen();
            emit screen->availableGeometryChanged(screen->availableGeometry());
            if (before.endsWith(QLatin1String("key"))) {
                QTest::keyClick(note->windowHandle(), Qt::Key_Shift);
            } else if (before.endsWith(QLatin1String("expose"))) {
                QExposeEvent exposed(QRegion(QRect(QPoint(), note->size())));
                QCoreApplication::sendEvent(note->windowHandle(), &exposed);
            } else if (before.endsWith(QLatin1String("quiet"))) {
                tb::platform::setSteadyClock(1000 + tb::platform::kScreenChangeMovesMs);
            }
        } else if (before == QLatin1String("minimise")) {
            note->showMinimized();
            settle();
        } else if (before == QLatin1String("show event")) {
            QVERIFY(note->windowHandle()->isExposed());
            QShowEvent shown;
            QCoreApplication::sendEvent(note, &shown);
            settle();
        }
        note->move(to);
        settle();
        QTEST(unloadAndRead(note), "saved");
    }

    // A window the program moved may still report, late, the place it
    // stood before; a window shown may report where the window manager put
    // it before showing it. Neither is a move of the user's.
    void notTheUsersMoves() {
        tbtest::KeptForm form;
        form.Move(1500, 3000, 3000, 2000);
        form.Show();
        form.move(120, 220); // placed by the window manager, not yet exposed
        settle();
        QCOMPARE(form.moves, 0);
        form.Move(6000, 6000);
        form.move(120, 220); // the late report
        settle();
        QCOMPARE(form.moves, 0);
        form.move(410, 420);
        settle();
        QCOMPARE(form.moves, 1);
        QCOMPARE(form.Left(), 410 * 15.0);
    }

    // A window made before it is placed (a note's is made at its design
    // size) and then placed and sized while hidden: its native window holds
    // that place and size before it shows, so nothing the window system
    // reports later can carry the size it was made at. Sized only, it keeps
    // no place of its own: the window manager places it.
    void nativeWindowFollowsWhileHidden_data() {
        QTest::addColumn<bool>("placed");
        QTest::newRow("placed and sized") << true;
        QTest::newRow("sized only") << false;
    }
    void nativeWindowFollowsWhileHidden() {
        QFETCH(bool, placed);
        tbtest::KeptForm form;
        form.Move(0, 0, 3060, 2505);
        (void)form.winId();
        QWindow* native = form.windowHandle();
        QVERIFY(native);
        const QPoint madeAt = native->position();
        if (placed)
            form.Move(3000, 4500, 3000, 240);
        else
            form.Move(form.Left(), form.Top(), 3000, 240);
        QVERIFY(form.isHidden());
        QCOMPARE(native->size(), QSize(200, 16));
        // The form's place is its frame's; the native window's is inside it.
        if (placed) QCOMPARE(form.pos(), QPoint(200, 300));
        QCOMPARE(native->position(), placed ? form.geometry().topLeft() : madeAt);
    }

    // A drag by the note's background just after a change of the screens:
    // the press returns as the drag starts, and the moves that follow are
    // the user's, whoever carries them out.
    void dragAfterScreenChange() {
        frmNote* note = openNote("dr.txt", placedNote("dr"));
        QVERIFY(note);
        QScreen* screen = QGuiApplication::primaryScreen();
        emit screen->availableGeometryChanged(screen->availableGeometry());
        QPointer<QWindow> window = note->windowHandle();
        const QPoint press = tbtest::backgroundPoint(note);
        const QPoint start = window->mapToGlobal(press);
        QTest::mousePress(window.data(), Qt::LeftButton, {}, press);
        QCOMPARE(note->pos(), QPoint(100, 200)); // nothing moved yet
        // As a window manager reports a drag: one place, then the last.
        const QPoint to = start + QPoint(200, 50);
        QTest::mouseMove(window, window->mapFromGlobal(start + QPoint(100, 20)));
        QTest::mouseMove(window, window->mapFromGlobal(to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(to));
        settle();
        QCOMPARE(note->pos(), QPoint(300, 250));
        QCOMPARE(unloadAndRead(note), record(3750, 4500, 2000, 3000, "dr", 10, 0, false, 3000));
    }

    // Sized with the grip while the window system reports the window
    // somewhere it is not: Wine remakes a note's window as a managed one
    // when the press on the grip activates it, and reads the place of the
    // new window as the corner of the window manager's frame, (0, 0), then
    // its true place again. A size from the corner moves nothing: the note
    // keeps its place.
    void gripSizeWithAFalsePlace_data() {
        QTest::addColumn<bool>("reportedBack");
        QTest::newRow("reported back where it stands") << true;
        QTest::newRow("never reported back") << false;
    }
    void gripSizeWithAFalsePlace() {
        QFETCH(bool, reportedBack);
        frmNote* note = openNote("gz.txt", placedNote("gz"));
        QVERIFY(note);
        QPointer<QWindow> window = note->windowHandle();
        const QRect before = note->geometry();
        const QPoint grip = note->Shangle1->mapTo(note, note->Shangle1->rect().center());
        const QPoint start = window->mapToGlobal(grip);
        // Queued before the press: the press on the grip may not return
        // before the button is released.
        QTimer::singleShot(0, qApp, [=] {
            if (!window) return;
            note->move(0, 0);
            if (reportedBack) note->move(before.topLeft());
            const QPoint to = start + QPoint(30, 20);
            QTest::mouseMove(window, window->mapFromGlobal(to));
            QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(to));
        });
        QTest::mousePress(window.data(), Qt::LeftButton, {}, grip);
        settle();
        QCOMPARE(note->size(), before.size() + QSize(30, 20));
        QCOMPARE(note->remembered().noteLeft, 1500);
        QCOMPARE(note->remembered().noteTop, 3000);
        const QByteArray saved = unloadAndRead(note);
        QVERIFY2(saved.startsWith("3000,1500,"), saved.constData());
    }

    // Kept on top from its menu: Wine remakes the note's window (the click
    // on '?' made it active) and can report it at the corner of the window
    // manager's frame, (0, 0), while it stands where it was. The note is put
    // back there, where the window system then has it too, and keeps its
    // place; a move once the time for that report is over is saved.
    void keptOnTopWithAFalsePlace() {
        tb::platform::setSteadyClock(1000);
        frmNote* note = openNote("kt.txt", placedNote("kt"));
        QVERIFY(note);
        note->SetKeepOnTop(true);
        note->move(0, 0);
        settle();
        QCOMPARE(note->pos(), QPoint(100, 200));
        QCOMPARE(note->remembered().noteLeft, 1500);
        QCOMPARE(note->remembered().noteTop, 3000);
        tb::platform::setSteadyClock(1000 + tb::platform::kRestackReportMs);
        note->move(300, 250);
        settle();
        QCOMPARE(note->pos(), QPoint(300, 250));
        QByteArray moved = record(3750, 4500, 2000, 3000, "kt", 10, 0, false, 3000);
        moved.insert(moved.size() - 2, ",\"ontop=1\"");
        QCOMPARE(unloadAndRead(note), moved);
    }

    // Moved while rolled up: the strip and the unrolled note stay at the
    // new place, and it is saved there; sizes are not touched.
    void movedWhileRolledUp() {
        frmNote* note = openNote("up.txt", rolledUpNote("up"));
        QVERIFY(note);
        note->move(300, 250);
        settle();
        QCOMPARE(note->remembered().noteLeft, 4500);
        QCOMPARE(note->remembered().noteTop, 3750);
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
        note->move(300, 250);
        QTRY_COMPARE_WITH_TIMEOUT(readFile("s.txt"),
                                  record(3750, 4500, 2000, 3000, "s", 10, 0, false, 3000), 10000);
    }
};

QTEST_MAIN(TestDesktopMoves)
#include "test_desktop_moves.moc"
