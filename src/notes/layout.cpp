#include "notes/layout.h"

#include <algorithm>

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

namespace {
bool contains(const Box& area, const Box& b) {
    return b.left >= area.left && b.top >= area.top && b.left + b.width <= area.left + area.width &&
           b.top + b.height <= area.top + area.height;
}
double clampTo(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// Whether the areas together cover b: a band across two screens side by
// side is in reach though neither holds it whole. The areas' edges cut b
// into cells, and each cell lies wholly inside or outside every area.
bool covered(const std::vector<Box>& areas, const Box& b) {
    std::vector<double> xs{b.left, b.left + b.width}, ys{b.top, b.top + b.height};
    for (const Box& a : areas) {
        for (double x : {a.left, a.left + a.width})
            if (x > b.left && x < b.left + b.width) xs.push_back(x);
        for (double y : {a.top, a.top + a.height})
            if (y > b.top && y < b.top + b.height) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
            const Box cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (std::none_of(areas.begin(), areas.end(),
                             [&](const Box& a) { return contains(a, cell); }))
                return false;
        }
    return !areas.empty();
}
} // namespace

Point placeInReach(const Box& note, const std::vector<Box>& areas, Point grab) {
    const Box band{note.left, note.top, std::min(grab.x, note.width), std::min(grab.y, note.height)};
    if (covered(areas, band)) return {note.left, note.top};
    const Box* nearest = nullptr;
    double best = 0;
    for (const Box& a : areas) {
        const double dx = clampTo(note.left, a.left, a.left + a.width) - note.left;
        const double dy = clampTo(note.top, a.top, a.top + a.height) - note.top;
        const double d = dx * dx + dy * dy;
        if (!nearest || d < best) nearest = &a, best = d;
    }
    if (!nearest) return {note.left, note.top};
    const Box& a = *nearest;
    const double w = std::min(note.width, a.width);
    const double h = std::min(note.height, a.height);
    return {clampTo(note.left, a.left, a.left + a.width - w),
            clampTo(note.top, a.top, a.top + a.height - h)};
}

} // namespace tb::layout
