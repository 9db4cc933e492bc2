/*
 * Finds the Marlett symbol font, registering a copy from Wine's font folders when fontconfig does
 * not know it, and caches the result once per process. The grip's side and its drawing use that
 * font when present, and otherwise fall back to a fixed 16 pixels and drawn lines.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>
#include <optional>

#include "platform/system.h"

namespace tb::platform {

namespace {

// Desktops without Marlett can still have a free compatible font installed
// by the distribution, outside fontconfig's search path.
std::optional<QFont> marlett() {
    // The lambda runs once, on the first call. The result lives on the heap and is never
    // destroyed, so the QFont is not torn down at exit.
    static const std::optional<QFont>& font =
        *new std::optional<QFont>([]() -> std::optional<QFont> {
            if (!QFontDatabase::families().contains(QStringLiteral("Marlett"))) {
                // Paths are tried in order, stopping at the first one Qt registers.
                for (const char* path : {"/usr/share/wine/fonts/marlett.ttf",
                                         "/usr/share/fonts/truetype/wine/marlett.ttf"}) {
                    if (QFontDatabase::addApplicationFont(QString::fromUtf8(path)) >= 0) break;
                }
            }
            if (!QFontDatabase::families().contains(QStringLiteral("Marlett"))) return std::nullopt;
            QFont f(QStringLiteral("Marlett"));
            f.setPointSizeF(12);
            f.setWeight(QFont::Medium);
            return f;
        }());
    return font;
}

} // namespace

double sizeGripSideTwips() {
    double px = 16; // 12 points at 96 DPI
    if (auto f = marlett()) px = QFontMetrics(*f).height();
    // At 15 twips per pixel, the fallback of 16 px gives 240 twips.
    return std::nearbyint(px * twipsPerPixelY());
}

void drawSizeGrip(QPainter& p, const QRect& r, QColor light, QColor dark) {
    if (auto f = marlett()) {
        p.setFont(*f);
        p.setPen(light);
        // Both glyphs are drawn at the same origin, with the dark one drawn last so it lies on
        // top.
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("o"));
        p.setPen(dark);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("p"));
        return;
    }
    // Three pairs of diagonal strokes towards the bottom-right corner.
    const int right = r.right(), bottom = r.bottom();
    for (int i = 0; i < 3; ++i) {
        // For offsets 3, 7 and 11, each group draws one light line one pixel further from the
        // corner than two dark lines. At off 3, the light line runs from (right-4, bottom) to
        // (right, bottom-4).
        const int off = 4 * i + 3;
        p.setPen(light);
        p.drawLine(right - off - 1, bottom, right, bottom - off - 1);
        p.setPen(dark);
        p.drawLine(right - off, bottom, right, bottom - off);
        p.drawLine(right - off + 1, bottom, right, bottom - off + 1);
    }
}

} // namespace tb::platform
