// Which reports of a window's place are someone's move of it through the
// desktop (the window manager's drag, its window menu or keys, another
// program asking it) and which are not: where the window manager puts the
// window as it shows it, a late report of the place a move of the program's
// own left, and the moves the window manager makes when the screens change.
// No Qt window here: the form tells it what happens, so the rules can be
// tried one report at a time.
#pragma once

#include <QLoggingCategory>
#include <QPoint>
#include <QtGlobal>
#include <optional>

namespace tb::platform {

// Where the window system reports the windows, what is made of it, and how
// drags start (QT_LOGGING_RULES="tackbloom.moves.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcMoves)

// After a change of the screens, how long the window's place must go
// unreported before a move is taken as someone's: the window manager's own
// moves for the change can come after the window has been exposed again.
inline constexpr qint64 kScreenChangeMovesMs = 1500;

// After the program changes the window's stacking, how long a false place
// the window system reports for it is looked for. Wine's report comes with
// the next events the program reads, well inside this.
inline constexpr qint64 kRestackReportMs = 1000;

class DesktopMoves {
  public:
    // Mapped (shown) again: the window manager places it before it lets it
    // show, and may say so before and after.
    void mapped();
    // The window system says whether the window can be seen now; it
    // stands at `at`.
    void exposed(bool exposed, QPoint at);
    void minimized();
    // A screen came, went, or changed its size or the area windows may use.
    void screensChanged();
    // A button or a key pressed on the window standing at `at`: the user is
    // at it, so the window manager's moves for a change of the screens are
    // over.
    void userAtWindow(QPoint at);
    // The user began to move the window standing at `at` with the pointer
    // (the window manager may carry it out). Every place reported from now
    // on is the user's, the last ones coming after the pointer is let go,
    // until the next press or key on the window, a move of the program's,
    // a change of the screens, or the window is hidden or minimised.
    void userMoveStarted(QPoint at);
    bool userMoving() const { return userMoving_; }
    // The user began to size the window standing at `at` from its
    // bottom-right corner, which leaves it where it stands: a place reported
    // until the pointer comes back is not the window's. Under Wine the
    // press that starts it makes the window managed, and the window system
    // remakes it: the place it reads as it maps the new one can be the
    // corner of the window manager's frame, (0, 0).
    void userSizeStarted(QPoint at);
    // The pointer's events reach the window again, no button held.
    void pointerBack();
    // The program moved the window from `from` to `to`; the window system
    // may still report `from`, from before it carried the move out.
    void programMoved(QPoint from, QPoint to);
    // The program kept the window standing at `at` on top of others, or
    // stopped. Under Wine a window the user made active becomes managed at
    // the change: Wine remakes the X window, and may read the new one's
    // place as the window manager's frame stands before it is placed, at
    // (0, 0), while the window stays at `at` on the screen. So a place
    // other than `at` reported soon after, the user not at the window, is
    // not a move: misplaced() then says where the window stands.
    void programRestacked(QPoint at);
    // The window system reports the window at `at`; `atPlaceGiven` when
    // that is where the program last put it. True when the report is
    // someone's move of the window.
    bool isMove(QPoint at, bool atPlaceGiven);
    // After isMove: where the window stands when the report was a false
    // place. The window is to be put back there, or the window system goes
    // on taking the false place for its own.
    std::optional<QPoint> misplaced() const { return misplaced_; }

  private:
    void settle(QPoint at);
    bool screensChanging(qint64 now) const;
    // The window manager has shown the window (it was exposed since it was
    // last mapped) and no screen change has moved it since.
    bool settled_ = false;
    bool exposed_ = false;
    bool userMoving_ = false;
    bool userSizing_ = false;
    // When the screens last changed, or the place was last reported since.
    std::optional<qint64> screensChangedAt_;
    // Where the window stood when it settled, or after the last move taken.
    QPoint placed_;
    // Where it was last known to stand.
    QPoint at_;
    std::optional<QPoint> leftBehind_;
    // Where the window stood when the program restacked it, and when.
    std::optional<QPoint> restackedAt_;
    qint64 restackedMs_ = 0;
    std::optional<QPoint> misplaced_;
};

} // namespace tb::platform
