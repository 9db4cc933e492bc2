// Pointers made from the program's own pictures.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

namespace tb::platform {

// A pointer showing `picture` (drawn at any device pixel ratio), its hot
// spot given in the picture's logical pixels.
QCursor pictureCursor(const QPixmap& picture, QPoint hotSpot);

} // namespace tb::platform
