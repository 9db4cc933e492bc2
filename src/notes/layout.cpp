#include "notes/layout.h"

#include "platform/rounding.h"

namespace tb::layout {

double stripHeight(double fontSize) {
    return fontSize * 24;
}

double labelLeft(double textBoxRight, double labelWidth) {
    return textBoxRight - labelWidth;
}

NoteLayout noteLayout(const NoteShape& s) {
    NoteLayout l{};
    const Point corner{s.width - kCorner, s.height - kCorner};
    l.grip = corner;
    l.gripOnRoll = {s.width - kCorner, 0};
    l.minWidth = kMinWidth;
    l.maxWidth = kNoLimit;
    if (s.rolledUp) {
        // One line of text between the '?' and the grip, with room to grab
        // the strip on either side.
        l.text = {kCorner, 0, s.width - 3 * kCorner, kCorner};
        l.labelShown = false;
        l.minHeight = l.maxHeight = stripHeight(s.fontSize);
    } else {
        // The note keeps whole twips of client area; the text box leaves a
        // margin of 120 at the sides and the bottom and the '?' row on top.
        const double w = toInt32HalfEven(s.width).value_or(0);
        const double h = toInt32HalfEven(s.height).value_or(0);
        l.text = {120, 360, w - 2 * 120, h - 480};
        l.labelShown = true;
        l.minHeight = kMinHeight;
        l.maxHeight = kNoLimit;
    }
    l.labelLeft = labelLeft(l.text.left + l.text.width, s.labelWidth);
    return l;
}

} // namespace tb::layout
