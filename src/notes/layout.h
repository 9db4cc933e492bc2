// Where a note's parts go, from its client size and font size. Pure
// arithmetic in twips, so the rules are tested without a window.
#pragma once

#include <vector>

namespace tb::layout {

inline constexpr double kMinWidth = 720;  // a note or strip is never narrower
inline constexpr double kMinHeight = 240; // an unrolled note is never lower
inline constexpr double kCorner = 240;    // the '?' and the grip are this square
inline constexpr double kNoLimit = -1;

struct Box {
    double left, top, width, height;
    bool operator==(const Box&) const = default;
};

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

struct NoteShape {
    bool rolledUp;
    double width, height; // the client area (a strip: the window) as it is now
    double fontSize;      // the text box's, in points
    double labelWidth;    // the link label's, which is sized to its caption
};

struct NoteLayout {
    Box text;
    double labelLeft; // the label's right edge meets the text box's
    bool labelShown;
    Point grip;       // the grip's top-left, in the bottom-right corner
    Point gripOnRoll; // where rolling up puts it: the strip's top edge
    // What the window manager may size the window to while the grip is
    // dragged; kNoLimit where there is no bound.
    double minWidth, minHeight, maxWidth, maxHeight;
};

// A strip's height: 24 twips for each point of the font.
double stripHeight(double fontSize);

// The label's left edge for its right edge to meet the text box's.
double labelLeft(double textBoxRight, double labelWidth);

NoteLayout noteLayout(const NoteShape& shape);

// Where a note at `note` (pixels) is shown so that the user can reach it:
// the start of its top band, `grab` wide and high (its '?' and enough of the
// drag strip beside it), must lie in the screens' available areas. A
// note already in reach stays where it is; otherwise it goes wholly into the
// nearest area where it fits, as little moved as can be. With no area at
// all it stays.
Point placeInReach(const Box& note, const std::vector<Box>& areas, Point grab);

} // namespace tb::layout
