// Which reports of a window's place are someone's move through the desktop,
// one event at a time, on a clock the test sets.
#include <QtTest>

#include "platform/clock.h"
#include "platform/desktopmoves.h"

using tb::platform::DesktopMoves;
using tb::platform::kRestackReportMs;
using tb::platform::kScreenChangeMovesMs;

// Drives DesktopMoves through the scripted rows of rules_data, with the steady clock set by the
// test so that every wait is exact.
class TestDesktopMoves : public QObject {
    Q_OBJECT

    qint64 now_ = 0;

    // Reads a step word written as "X,Y" into a point; it expects exactly that form, as every row
    // writes it.
    static QPoint point(const QString& xy) {
        const QStringList p = xy.split(u',');
        return {p[0].toInt(), p[1].toInt()};
    }

  private slots:
    // Each test starts with the steady clock held at 100000, so the waits in a row add to the same
    // starting moment.
    void init() {
        now_ = 100000;
        tb::platform::setSteadyClock(now_);
    }
    // Passing nullopt hands the steady clock back, so a set time does not reach past the test.
    void cleanup() { tb::platform::setSteadyClock(std::nullopt); }

    // Each row is a story of the window, which starts mapped at 100,100.
    // Steps: "expose", "hide" (unexposed), "map", "minimise", "screens",
    // "wait MS", "press", "drag" (the user's move starts), "size" (the
    // user's size from the corner starts), "back" (the pointer comes back
    // with no button held), "program X,Y"
    // (the program moves it there), "restack" (the program keeps it on
    // top), "given X,Y" (reported where the program put it), "X,Y yes|no":
    // a report, and whether it is taken as someone's move, and "stands X,Y"
    // or "stands -": after the last report, where the window is to be put
    // back, or nowhere.
    void rules_data() {
        QTest::addColumn<QStringList>("steps");
        // quiet waits exactly kScreenChangeMovesMs and almost one less, so rows pin the edge:
        // almost still leaves reports as the window manager's, quiet ends that time.
        const QString quiet = QStringLiteral("wait %1").arg(kScreenChangeMovesMs);
        const QString almost = QStringLiteral("wait %1").arg(kScreenChangeMovesMs - 1);
        // The same pair for the time after a restack: restackAlmost still finds the false place,
        // restackOver judges the next report as a move.
        const QString restackAlmost = QStringLiteral("wait %1").arg(kRestackReportMs - 1);
        const QString restackOver = QStringLiteral("wait %1").arg(kRestackReportMs);
        // Before the first expose a report is the window manager placing the window; after it, the
        // same place again is no move and a new place is.
        QTest::newRow("placed before it shows, then moved")
            << QStringList{"80,90 no", "expose", "80,90 no", "300,200 yes", "300,210 yes"};
        // Mapping again brings back the unshown state, so the window can be placed again before
        // the next expose.
        QTest::newRow("mapped again: placed again before it shows")
            << QStringList{"expose", "map", "50,50 no", "expose", "60,60 yes"};
        // A report while unexposed is not a move, and after the expose the same place is still not
        // one.
        QTest::newRow("hidden from view, then exposed")
            << QStringList{"expose", "hide", "50,50 no", "expose", "50,50 no", "60,60 yes"};
        // The place a minimised window is parked at is not a move, and the next new place after
        // the expose is.
        QTest::newRow("minimised: its parking place")
            << QStringList{"expose", "minimise", "-32000,-32000 no", "expose", "70,70 yes"};
        // programMoved takes the old place and the new one; a later report of the old place is
        // only late, not the user's.
        QTest::newRow("the program's move: a late report of where it was, then a move")
            << QStringList{"expose", "program 400,400", "100,100 no", "410,420 yes"};
        // Once another place has been reported, the old place no longer counts as late, so 100,100
        // is a move.
        QTest::newRow("the program's move, reported back only after another")
            << QStringList{"expose", "program 400,400", "410,420 yes", "100,100 yes"};
        // "given" passes true to isMove, and with no yes or no it expects false.
        QTest::newRow("reported where the program put it")
            << QStringList{"expose", "given 130,100", "140,100 yes"};
        // The quiet time counts again from each report, so two waits of almost the time, more than
        // the time in all, still leave 70,70 to the window manager.
        QTest::newRow("screens changed: the window manager's moves, however late")
            << QStringList{"expose", "screens", "90,90 no", "expose", almost, "80,80 no", almost,
                           "70,70 no"};
        QTest::newRow("screens changed, then quiet for long enough")
            << QStringList{"expose", "screens", "90,90 no", quiet, "90,90 no", "95,95 yes"};
        // Quiet while hidden still ends the screen change, but the hidden report is no move; once
        // exposed, the new place is.
        QTest::newRow("screens changed, quiet, but not shown")
            << QStringList{"expose", "screens", "hide", quiet, "95,95 no", "expose", "96,96 yes"};
        // The user at the window ends the screen change at once.
        QTest::newRow("screens changed, then the user at the window")
            << QStringList{"expose", "screens", "90,90 no", "press", "95,95 yes"};
        // Every report in the user's drag is a move, even right after the screens changed.
        QTest::newRow("the user's drag right after a change of the screens")
            << QStringList{"expose", "screens", "90,90 no", "drag", "300,300 yes", "310,300 yes"};
        QTest::newRow("the user's drag before the window said it shows")
            << QStringList{"drag", "300,300 yes"};
        // In a drag, the old place that would be a late report of the program's move is the
        // user's.
        QTest::newRow("the user's drag back to where the program's move left")
            << QStringList{"expose", "program 400,400", "drag", "100,100 yes"};
        QTest::newRow("the user's drag back to where the program put it")
            << QStringList{"expose", "program 400,400", "drag", "500,500 yes", "given 400,400 yes"};
        // The drag has no end of its own: a report 5000 later is still a move.
        QTest::newRow("the user's drag, its last report after the pointer is let go")
            << QStringList{"expose", "drag", "300,300 yes", "wait 5000", "320,300 yes"};
        // screensChanged ends the drag, so the next report is the window manager's again.
        QTest::newRow("the user's drag is over at a change of the screens")
            << QStringList{"expose", "drag", "300,300 yes", "screens", "200,200 no"};
        // While sized from the corner, 0,0 is a false place and the true place again is no move;
        // after back, the same place still is not one.
        QTest::newRow("sized from the corner: a false place, and the true one again")
            << QStringList{"expose", "size", "0,0 no", "100,100 no", "back", "100,100 no"};
        // After back, a new place is a move even though the false place was never taken back.
        QTest::newRow("sized from the corner: a false place never taken back")
            << QStringList{"expose", "size", "0,0 no", "back", "300,300 yes"};
        QTest::newRow("sized from the corner right after a change of the screens")
            << QStringList{"expose", "screens", "size", "0,0 no", "back", "300,300 yes"};
        // In this row, at is already 300,300 from the drag's report, so programMoved runs from
        // there and 300,300 becomes a late report.
        QTest::newRow("the user's drag is over at the program's move")
            << QStringList{"expose", "drag", "300,300 yes", "program 50,50", "300,300 no"};
        // Wine remakes a window the user made active when it is restacked,
        // and can report it at the window manager's frame corner.
        QTest::newRow("restacked: a false place, put back, then a late report of it")
            << QStringList{"expose",          "restack", "0,0 no",   "stands 100,100",
                           "program 100,100", "0,0 no",  "stands -", "300,300 yes"};
        QTest::newRow("restacked: a false place at the end of the time for it")
            << QStringList{"expose", "restack", restackAlmost, "0,0 no", "stands 100,100"};
        QTest::newRow("restacked: one false place, the next report judged as ever")
            << QStringList{"expose", "restack", "0,0 no", "300,300 yes", "stands -"};
        // A report of the window's own place leaves nothing to put back but keeps waiting for the
        // false one.
        QTest::newRow("restacked: its own place reported, a false one still looked for")
            << QStringList{"expose",   "restack", "100,100 no",
                           "stands -", "0,0 no",  "stands 100,100"};
        QTest::newRow("restacked a while ago: a move")
            << QStringList{"expose", "restack", restackOver, "300,300 yes", "stands -"};
        QTest::newRow("restacked, then the user at the window: a move")
            << QStringList{"expose", "restack", "press", "300,300 yes", "stands -"};
        QTest::newRow("restacked, then the user's drag")
            << QStringList{"expose", "restack", "drag", "300,300 yes", "stands -"};
        QTest::newRow("restacked, then moved by the program: its late report, then a move")
            << QStringList{"expose",     "restack",  "program 400,400",
                           "100,100 no", "stands -", "300,300 yes"};
        // Before the window shows, a restack finds no false place: the report is the window
        // manager's placing and nothing stands.
        QTest::newRow("restacked before it shows: the window manager places it")
            << QStringList{"restack", "80,90 no", "stands -", "expose", "300,300 yes"};
        QTest::newRow("restacked, then shown again: placed again") << QStringList{
            "expose", "restack", "map", "50,50 no", "stands -", "expose", "60,60 yes"};
        QTest::newRow("restacked, then the screens changed: the window manager's move")
            << QStringList{"expose", "restack", "screens", "90,90 no", "stands -"};
    }
    // at follows the window: each report and each program move sets it, and the steps that pass a
    // place pass the current one.
    void rules() {
        QFETCH(QStringList, steps);
        DesktopMoves moves;
        QPoint at(100, 100);
        // Every row starts mapped but not yet exposed.
        moves.mapped();
        for (const QString& step : steps) {
            const QStringList w = step.split(u' ');
            if (w[0] == "expose") {
                moves.exposed(true, at);
            } else if (w[0] == "hide") {
                moves.exposed(false, at);
            } else if (w[0] == "map") {
                moves.mapped();
            } else if (w[0] == "minimise") {
                moves.minimized();
            } else if (w[0] == "screens") {
                moves.screensChanged();
            } else if (w[0] == "wait") {
                // Time moves only through the set clock; nothing really waits.
                now_ += w[1].toLongLong();
                tb::platform::setSteadyClock(now_);
            } else if (w[0] == "press") {
                moves.userAtWindow(at);
            } else if (w[0] == "drag") {
                moves.userMoveStarted(at);
            } else if (w[0] == "size") {
                moves.userSizeStarted(at);
            } else if (w[0] == "back") {
                moves.pointerBack();
            } else if (w[0] == "restack") {
                moves.programRestacked(at);
            } else if (w[0] == "stands") {
                const std::optional<QPoint> p = moves.misplaced();
                // Writes what stands as "X,Y", or "-" for nothing, to match the row's text.
                const QString stands = p ? QStringLiteral("%1,%2").arg(p->x()).arg(p->y()) : "-";
                QCOMPARE(stands, w[1]);
            } else if (w[0] == "program") {
                const QPoint to = point(w[1]);
                // Called before at changes, so the old place passed is where the window was.
                moves.programMoved(at, to);
                at = to;
            } else if (w[0] == "given") {
                at = point(w[1]);
                const bool expected = w.size() > 2 && w[2] == "yes";
                QVERIFY2(moves.isMove(at, true) == expected, qPrintable(step));
            } else {
                // Any other step is a report; at is updated first so the steps after it see the
                // new place.
                at = point(w[0]);
                QVERIFY2(moves.isMove(at, false) == (w[1] == "yes"), qPrintable(step));
            }
        }
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application, as DesktopMoves needs no window here.
QTEST_GUILESS_MAIN(TestDesktopMoves)
#include "test_desktopmoves.moc"
