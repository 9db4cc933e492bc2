// The symbol font the size grip is drawn with, and a drawing of the same
// grip for desktops that lack the font.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace tb::platform {

// Side of the grip: the line height of "op" in 12-point Marlett, in twips
// rounded to whole twips (about 240).
double sizeGripSideTwips();

// Draws the diagonal size-grip symbol: light strokes, then dark strokes.
void drawSizeGrip(QPainter& p, const QRect& r, QColor light, QColor dark);

} // namespace tb::platform
