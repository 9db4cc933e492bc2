// Pictures drawn by the program itself, shared by every note. Each is drawn
// for a device pixel ratio, so it is sharp on a scaled screen rather than
// blown up from its 1:1 pixels.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace tb {
// 16 × 16: a yellow question mark outlined in black on `ground`, the
// note's colour (the yellow note's by default).
QPixmap questionMarkPicture(qreal dpr = 1, QColor ground = QColor(0xFF, 0xFF, 0x80));
// 32 × 32 four-headed arrow, navy outlined in white, hot spot at the crossing.
QCursor moveCursor(qreal dpr = 1);
// 32 × 32 hand with a raised index finger, hot spot at the finger tip.
QCursor handCursor(qreal dpr = 1);
} // namespace tb
