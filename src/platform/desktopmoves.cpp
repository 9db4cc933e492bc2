#include "platform/desktopmoves.h"

#include "platform/clock.h"

namespace tb::platform {

Q_LOGGING_CATEGORY(lcMoves, "tackbloom.moves", QtWarningMsg)

void DesktopMoves::mapped() {
    settled_ = false;
    exposed_ = false;
    userMoving_ = userSizing_ = false;
    restackedAt_.reset();
}

void DesktopMoves::exposed(bool exposed, QPoint at) {
    at_ = at;
    exposed_ = exposed;
    // A window manager places a window before it lets it show: once
    // exposed, every report of its place before this one is in, and a later
    // move is someone's move. Hidden or minimised, it is placed again when
    // it comes back.
    if (!exposed)
        settled_ = false;
    else if (!screensChanging(steadyMs()))
        settle(at);
}

void DesktopMoves::minimized() {
    settled_ = false;
    exposed_ = false;
    userMoving_ = userSizing_ = false;
    restackedAt_.reset();
}

void DesktopMoves::screensChanged() {
    // The window system reports the change before the moves the window
    // manager makes for it, but those may come after the window is exposed
    // again (a busy window manager).
    settled_ = false;
    userMoving_ = userSizing_ = false;
    restackedAt_.reset();
    screensChangedAt_ = steadyMs();
}

void DesktopMoves::userAtWindow(QPoint at) {
    screensChangedAt_.reset();
    restackedAt_.reset();
    userMoving_ = userSizing_ = false;
    at_ = at;
    settle(at);
}

void DesktopMoves::userMoveStarted(QPoint at) {
    userAtWindow(at);
    // Pressed on, it is shown whatever the window system said last.
    if (!settled_) {
        settled_ = true;
        placed_ = at;
    }
    userMoving_ = true;
    leftBehind_.reset();
}

void DesktopMoves::userSizeStarted(QPoint at) {
    userAtWindow(at);
    if (!settled_) {
        settled_ = true;
        placed_ = at;
    }
    userSizing_ = true;
}

void DesktopMoves::pointerBack() {
    userSizing_ = false;
}

void DesktopMoves::programMoved(QPoint from, QPoint to) {
    userMoving_ = userSizing_ = false;
    restackedAt_.reset();
    leftBehind_ = from;
    placed_ = to;
    at_ = to;
}

void DesktopMoves::programRestacked(QPoint at) {
    // Before the window manager has placed the window, its reports are
    // that placing anyway.
    if (!settled_) return;
    restackedAt_ = at;
    restackedMs_ = steadyMs();
}

bool DesktopMoves::screensChanging(qint64 now) const {
    return screensChangedAt_ && now - *screensChangedAt_ < kScreenChangeMovesMs;
}

void DesktopMoves::settle(QPoint at) {
    if (settled_ || !exposed_) return;
    settled_ = true;
    placed_ = at;
}

bool DesktopMoves::isMove(QPoint at, bool atPlaceGiven) {
    const QPoint before = at_;
    at_ = at;
    misplaced_.reset();
    if (userSizing_) return false;
    if (userMoving_) {
        if (at == placed_) return false;
        placed_ = at;
        return true;
    }
    if (restackedAt_) {
        if (steadyMs() - restackedMs_ >= kRestackReportMs) {
            restackedAt_.reset();
        } else if (at != *restackedAt_) {
            // Wine reports a remade window once: a place after this one is
            // judged as any other.
            misplaced_ = *restackedAt_;
            restackedAt_.reset();
            return false;
        }
    }
    if (screensChangedAt_) {
        const qint64 now = steadyMs();
        if (screensChanging(now)) {
            // Still the window manager's: the quiet time starts again.
            screensChangedAt_ = now;
            return false;
        }
        // Quiet for long enough: where it stood since is its place.
        screensChangedAt_.reset();
        settle(before);
    }
    if (leftBehind_) {
        if (at == *leftBehind_) return false;
        leftBehind_.reset();
    }
    if (!settled_ || at == placed_ || atPlaceGiven) return false;
    placed_ = at;
    return true;
}

} // namespace tb::platform
