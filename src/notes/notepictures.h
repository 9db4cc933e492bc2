// Pictures drawn by the program itself, shared by every note.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace tb {
// 16 × 16: a yellow question mark outlined in black on the note's yellow.
const QPixmap& questionMarkPicture();
// 32 × 32 four-headed arrow, navy outlined in white, hot spot at the crossing.
const QCursor& moveCursor();
// 32 × 32 hand with a raised index finger, hot spot at the finger tip.
const QCursor& handCursor();
} // namespace tb
