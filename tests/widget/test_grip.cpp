// The size grip and dragging a note by its bare background, on the offscreen
// platform. There the desktop cannot move or size a window, so the program
// follows the mouse's events itself until the button comes up; every
// gesture queues its moves and its release before pressing, as a user's
// stand behind the press.
#include <QtTest>

#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "notes/shangle.h"
#include "platform/fonts.h"
#include "platform/system.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::kNoFile;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

namespace {

// Twips of a pixel count on the test screen.
double tw(int px) {
    return px * tb::platform::twipsPerPixelX();
}
double twY(int px) {
    return px * tb::platform::twipsPerPixelY();
}

// Presses `button` at `local` in the note's client area, as the window system
// delivers it (to whatever control is there), then moves the pointer by each
// of `offsets` (pixels from the press point) and releases it at the last one.
void pressMoveRelease(QWidget* note, QPoint local, Qt::MouseButton button,
                      const QList<QPoint>& offsets) {
    QPointer<QWindow> window = note->windowHandle();
    const QPoint start = window->mapToGlobal(local);
    QTimer::singleShot(0, qApp, [window, start, button, offsets] {
        // The window may move under the pointer: place each event by the
        // screen point it stands for.
        QPoint at = start;
        for (QPoint d : offsets) {
            if (!window) return;
            at = start + d;
            QTest::mouseMove(window, window->mapFromGlobal(at));
        }
        if (window) QTest::mouseRelease(window, button, {}, window->mapFromGlobal(at));
    });
    QTest::mousePress(window.data(), button, {}, local);
    settle();
}

// Counts the moves of one window.
class MoveCounter : public QObject {
  public:
    explicit MoveCounter(QWidget* w) { w->installEventFilter(this); }
    int moves = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move) ++moves;
        return false;
    }
};

QPoint centreOf(QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

} // namespace

class TestGrip : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

    std::unique_ptr<tb::platform::Form> keepAlive_;

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }

    void init() {
        QVERIFY(openFolder());
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
    }

    void cleanup() { closeFolder(); }

    // ---- the grip control -----------------------------------------------

    void gripLooks() {
        frmNote* note = openNote("look.txt");
        QVERIFY(note);
        tb::Shangle* grip = note->Shangle1;
        QCOMPARE(grip->cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(grip->toolTip(), QStringLiteral("drag to resize form"));
        QVERIFY(grip->autoFillBackground());
        QCOMPARE(grip->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
        // One line of its font high, and square.
        const double side = tb::platform::sizeGripSideTwips();
        QVERIFY2(side >= 180 && side <= 330, qPrintable(QString::number(side)));
        QCOMPARE(grip->Width(), side);
        QCOMPARE(grip->Height(), side);
        QCOMPARE(grip->width(), grip->height());
    }

    void gripStaysSquare_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("rolledUp");
        QTest::newRow("larger, both sides") << "move 600 600" << false;
        QTest::newRow("wider") << "width 1000" << false;
        QTest::newRow("flatter") << "height 30" << false;
        QTest::newRow("nothing at all") << "move 0 0" << false;
        QTest::newRow("resized from outside") << "pixels 40 7" << false;
        QTest::newRow("wider, on a strip") << "width 1000" << true;
        QTest::newRow("flatter, on a strip") << "height 30" << true;
    }
    void gripStaysSquare() {
        QFETCH(QString, how);
        QFETCH(bool, rolledUp);
        frmNote* note =
            openNote("sq.txt", record(3000, 1500, 2000, 3000, "sq", 10, 0, rolledUp, 4500));
        QVERIFY(note);
        QCOMPARE(note->mIsUp, rolledUp);
        tb::Shangle* grip = note->Shangle1;
        const double side = tb::platform::sizeGripSideTwips();
        const double left = grip->Left(), top = grip->Top();
        const QStringList words = how.split(u' ');
        if (words[0] == "move")
            grip->Move(left, top, words[1].toDouble(), words[2].toDouble());
        else if (words[0] == "width")
            grip->SetWidth(words[1].toDouble());
        else if (words[0] == "height")
            grip->SetHeight(words[1].toDouble());
        else
            grip->resize(words[1].toInt(), words[2].toInt());
        settle();
        QCOMPARE(grip->Width(), side);
        QCOMPARE(grip->Height(), side);
        QCOMPARE(grip->size(), QSize(qRound(side / tw(1)), qRound(side / twY(1))));
        // Only its size is put back; its place is the layout's.
        QCOMPARE(grip->Left(), left);
        QCOMPARE(grip->Top(), top);
    }

    // ---- resizing with the grip -----------------------------------------

    void gripResizes_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QSize>("expected"); // outer size, twips
        // An empty expectation is worked out from the pixels the note ends
        // up with.
        QTest::newRow("left, larger")
            << int(Qt::LeftButton) << QList<QPoint>{{10, 5}, {40, 30}} << QSize();
        QTest::newRow("right, larger")
            << int(Qt::RightButton) << QList<QPoint>{{40, 30}} << QSize();
        QTest::newRow("middle, smaller")
            << int(Qt::MiddleButton) << QList<QPoint>{{-10, -10}, {-30, -20}} << QSize();
        // Back to the pixels it had: it reads the size it was given.
        QTest::newRow("left, back where it was")
            << int(Qt::LeftButton) << QList<QPoint>{{40, 30}, {0, 0}} << QSize(3000, 2000);
        QTest::newRow("left, far too small")
            << int(Qt::LeftButton) << QList<QPoint>{{-190, -125}} << QSize(720, 240);
        QTest::newRow("right, too narrow")
            << int(Qt::RightButton) << QList<QPoint>{{-190, 20}} << QSize(720, 0);
        QTest::newRow("middle, too low")
            << int(Qt::MiddleButton) << QList<QPoint>{{15, -130}} << QSize(0, 240);
    }
    void gripResizes() {
        // Skipped: a text box lower than nothing refuses its size.
        tbtest::expectSkipped({380});
        QFETCH(int, button);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QSize, expected);
        frmNote* note = openNote("rs.txt", placedNote("rs"));
        QVERIFY(note);
        const QPoint place = note->pos();
        const QSize before = note->size();
        const QPoint d = moves.last();
        const double wantWidth =
            expected.width() > 0 ? expected.width() : tw(before.width() + d.x());
        const double wantHeight =
            expected.height() > 0 ? expected.height() : twY(before.height() + d.y());

        pressMoveRelease(note, centreOf(note->Shangle1), Qt::MouseButton(button), moves);

        QCOMPARE(note->Width(), wantWidth);
        QCOMPARE(note->Height(), wantHeight);
        // Sized from the bottom-right corner: the window stays put.
        QCOMPARE(note->pos(), place);
        const auto r = note->remembered();
        QCOMPARE(r.clientWidth, qRound(note->ScaleWidth()));
        QCOMPARE(r.clientHeight, qRound(note->ScaleHeight()));
        QCOMPARE(r.noteLeft, 1500);
        QCOMPARE(r.noteTop, 3000);
        // Laid out for the new size; a text box that would come out negative
        // keeps its last size.
        QCOMPARE(note->Shangle1->Left() + note->Shangle1->Width(), note->ScaleWidth());
        QCOMPARE(note->Shangle1->Top() + note->Shangle1->Height(), note->ScaleHeight());
        if (r.clientWidth >= 240 && r.clientHeight >= 480) tbtest::checkLayoutApplied(note);
        QCOMPARE(unloadAndRead(note), record(3000, 1500, r.clientHeight, r.clientWidth, "rs", 10, 0,
                                             false, qRound(wantWidth)));
    }

    void gripResizesStrip_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("wider and lower") << int(Qt::LeftButton) << QPoint(50, 6) << 0;
        QTest::newRow("narrower and higher") << int(Qt::RightButton) << QPoint(-60, -6) << 0;
        QTest::newRow("far too narrow") << int(Qt::MiddleButton) << QPoint(-290, 3) << 720;
    }
    void gripResizesStrip() {
        QFETCH(int, button);
        QFETCH(QPoint, move);
        QFETCH(int, expectedWidth);
        frmNote* note =
            openNote("st.txt", record(3000, 1500, 2000, 3000, "st", 10, 0, false, 4500));
        QVERIFY(note);
        note->Toggle();
        settle();
        QVERIFY(note->mIsUp);
        QCOMPARE(note->Height(), 240.0); // 10 points
        const QSize before = note->size();
        const double wantWidth = expectedWidth ? expectedWidth : tw(before.width() + move.x());

        pressMoveRelease(note, centreOf(note->Shangle1), Qt::MouseButton(button), {move});

        // Only the width changes; the strip keeps its height.
        QCOMPARE(note->Width(), wantWidth);
        QCOMPARE(note->Height(), 240.0);
        QCOMPARE(note->remembered().stripWidth, qRound(wantWidth));
        QCOMPARE(note->remembered().clientWidth, 3000);
        QCOMPARE(note->remembered().clientHeight, 2000);
        QCOMPARE(note->Shangle1->Left() + note->Shangle1->Width(), note->ScaleWidth());
        tbtest::checkLayoutApplied(note);
    }

    // ---- dragging by the background -------------------------------------

    void pointers() {
        frmNote* note = openNote("ptr.txt");
        QVERIFY(note);
        // Over the bare background: the four-headed arrow, its hot spot on
        // the crossing of the arrows.
        const QCursor move = note->cursor();
        QCOMPARE(move.shape(), Qt::BitmapCursor);
        QCOMPARE(move.pixmap().size(), QSize(32, 32));
        QCOMPARE(move.hotSpot(), QPoint(10, 10));
        const QImage arrows = move.pixmap().toImage();
        QCOMPARE(arrows.pixelColor(10, 10), QColor(0, 0, 0x80));
        // Every arm ends in a point nine pixels out.
        for (QPoint tip : {QPoint(19, 10), QPoint(1, 10), QPoint(10, 19), QPoint(10, 1)})
            QVERIFY2(qAlpha(arrows.pixel(tip)) > 0,
                     qPrintable(QStringLiteral("%1,%2").arg(tip.x()).arg(tip.y())));
        QVERIFY(arrows.pixelColor(31, 31).alpha() == 0);
        bool white = false;
        for (int y = 0; y < 32 && !white; ++y)
            for (int x = 0; x < 32 && !white; ++x)
                white = arrows.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
        // The text box shows the text-entry pointer.
        QCOMPARE(note->txtNote->viewport()->cursor().shape(), Qt::IBeamCursor);
    }

    void dragMovesNote_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<QPoint>>("moves");
        const QByteArray placed = placedNote("d");
        QTest::newRow("band under the '?'") << placed << "5 20" << QList<QPoint>{{10, 5}, {40, 25}};
        QTest::newRow("left margin") << placed << "3 60" << QList<QPoint>{{-30, 50}};
        QTest::newRow("bottom margin") << placed << "100 -3" << QList<QPoint>{{70, -90}};
        QTest::newRow("right margin") << placed << "-3 60" << QList<QPoint>{{25, 25}, {5, 80}};
        QTest::newRow("new note") << kNoFile << "5 20" << QList<QPoint>{{200, 150}};
        QTest::newRow("there and back") << placed << "5 20" << QList<QPoint>{{60, 60}, {0, 0}};
        QTest::newRow("strip, between text and grip")
            << rolledUpNote("d", 3000) << "-24 8" << QList<QPoint>{{33, 44}};
    }
    void dragMovesNote() {
        QFETCH(QByteArray, file);
        QFETCH(QString, where);
        QFETCH(QList<QPoint>, moves);
        frmNote* note = openNote("d.txt", file);
        QVERIFY(note);
        const QSize size = note->size();
        const auto before = note->remembered();
        // Negative coordinates count from the right or bottom edge.
        const QStringList xy = where.split(u' ');
        QPoint at(xy[0].toInt(), xy[1].toInt());
        if (at.x() < 0) at.rx() += note->width();
        if (at.y() < 0) at.ry() += note->height();
        QCOMPARE(note->childAt(at), nullptr);
        const QPoint target = note->pos() + moves.last();

        pressMoveRelease(note, at, Qt::LeftButton, moves);

        QCOMPARE(note->pos(), target);
        QCOMPARE(note->size(), size);
        const auto r = note->remembered();
        QCOMPARE(r.noteLeft, qRound(tw(target.x())));
        QCOMPARE(r.noteTop, qRound(twY(target.y())));
        QCOMPARE(double(r.noteLeft), note->Left());
        QCOMPARE(double(r.noteTop), note->Top());
        QCOMPARE(r.clientWidth, before.clientWidth);
        QCOMPARE(r.clientHeight, before.clientHeight);
        QCOMPARE(r.stripWidth, before.stripWidth);

        // The new place is the one saved and restored.
        const bool up = note->mIsUp;
        const QByteArray saved = unloadAndRead(note);
        QVERIFY2(saved.startsWith(QByteArray::number(r.noteTop) + ',' +
                                  QByteArray::number(r.noteLeft) + ','),
                 saved.constData());
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        forgetNote(note);
        frmNote* again = openNote("d.txt");
        QVERIFY(again);
        QCOMPARE(again->mIsUp, up);
        QCOMPARE(again->pos(), target);
    }

    void clickWithoutMoving_data() {
        QTest::addColumn<bool>("movedElsewhere");
        QTest::newRow("where it was") << false;
        // Moved by other means, the window's place is taken as it is now.
        QTest::newRow("after a move by other means") << true;
    }
    void clickWithoutMoving() {
        QFETCH(bool, movedElsewhere);
        frmNote* note = openNote("c.txt", placedNote("c"));
        QVERIFY(note);
        if (movedElsewhere) {
            note->Move(4500, 6015);
            settle();
            QCOMPARE(note->remembered().noteLeft, 1500);
        }
        const QPoint place = note->pos();
        const double left = note->Left(), top = note->Top();
        pressMoveRelease(note, QPoint(5, 20), Qt::LeftButton, {});
        QCOMPARE(note->pos(), place);
        QCOMPARE(note->remembered().noteLeft, qRound(left));
        QCOMPARE(note->remembered().noteTop, qRound(top));
    }

    // Dragged to the screen's left edge or partly past it: saved 1 twip in,
    // which reopens at the edge, not at the cascade place.
    void dragToTheLeftEdge_data() {
        QTest::addColumn<int>("dx");
        QTest::newRow("flush with the edge") << -100;
        QTest::newRow("partly past it") << -130;
    }
    void dragToTheLeftEdge() {
        QFETCH(int, dx);
        frmNote* note = openNote("e.txt", placedNote("edge"));
        QVERIFY(note);
        QCOMPARE(note->pos().x(), 100);
        pressMoveRelease(note, tbtest::backgroundPoint(note), Qt::LeftButton, {{dx, 0}});
        QCOMPARE(note->pos().x(), 100 + dx);
        QVERIFY(note->remembered().noteLeft <= 0);
        QVERIFY(unloadAndRead(note).startsWith("3000,1,"));
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        forgetNote(note);
        frmNote* again = openNote("e.txt");
        QVERIFY(again);
        QCOMPARE(again->pos().x(), 0);
        QCOMPARE(again->remembered().noteLeft, 1);
    }

    void pressesThatDoNotDrag_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("button");
        QTest::newRow("right on the background") << "background" << int(Qt::RightButton);
        QTest::newRow("middle on the background") << "background" << int(Qt::MiddleButton);
        QTest::newRow("left on the text box") << "txtNote" << int(Qt::LeftButton);
        QTest::newRow("left on the label") << "Label1" << int(Qt::LeftButton);
        QTest::newRow("left on the '?'") << "Image1" << int(Qt::LeftButton);
        QTest::newRow("left on the strip's text box") << "strip txtNote" << int(Qt::LeftButton);
        QTest::newRow("left on the strip's '?'") << "strip Image1" << int(Qt::LeftButton);
    }
    void pressesThatDoNotDrag() {
        QFETCH(QString, control);
        QFETCH(int, button);
        const bool strip = control.startsWith("strip ");
        frmNote* note =
            openNote("nd.txt", record(3000, 1500, 2000, 3000, "nd", 10, 0, strip, 3000));
        QVERIFY(note);
        QWidget* target = nullptr;
        if (control.endsWith("txtNote")) target = note->txtNote;
        if (control.endsWith("Label1")) target = note->Label1;
        if (control.endsWith("Image1")) target = note->Image1;
        // A click on the '?' opens the note menu, which waits for the user.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        closer.start(10);
        // A point where the control itself takes the press: a long link
        // label can lie over part of the '?'.
        const QPoint at = target ? tbtest::reachablePoint(target) : tbtest::backgroundPoint(note);
        QVERIFY(at.x() >= 0);
        QCOMPARE(note->childAt(at) == nullptr, target == nullptr);
        const QPoint place = note->pos();
        const auto before = note->remembered();
        MoveCounter counter(note);
        // The pointer comes back before the button comes up, so a click
        // on the '?' or the label is still a click.
        pressMoveRelease(note, at, Qt::MouseButton(button), {{30, 20}, {60, 40}, {0, 0}});
        QTest::qWait(50);
        QCOMPARE(counter.moves, 0);
        QCOMPARE(note->pos(), place);
        QCOMPARE(note->remembered().noteLeft, before.noteLeft);
        QCOMPARE(note->remembered().noteTop, before.noteTop);
    }
};

QTEST_MAIN(TestGrip)
#include "test_grip.moc"
