// Pictures drawn by the program itself, shared by every note.
#pragma once

#include <QPixmap>

namespace tb {
// 16 × 16: a yellow question mark outlined in black on the note's yellow.
const QPixmap& questionMarkPicture();
} // namespace tb
