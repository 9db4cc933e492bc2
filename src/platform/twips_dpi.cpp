#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace tb::platform {

// 1440 twips to the inch, at the primary screen's logical DPI: 15 at 96.
double twipsPerLogicalPixel(bool horizontal) {
    QScreen* s = QGuiApplication::primaryScreen();
    double dpi = 96.0;
    if (s) dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace tb::platform
