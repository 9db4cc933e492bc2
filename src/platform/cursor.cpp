#include "platform/cursor.h"

#include <QGuiApplication>

namespace tb::platform {

QCursor pictureCursor(const QPixmap& picture, QPoint hotSpot) {
    // Qt's X11 pointers take the hot spot in the picture's own pixels, not
    // its logical ones: on a scaled screen the finger tip would miss.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        hotSpot = (QPointF(hotSpot) * picture.devicePixelRatio()).toPoint();
    return QCursor(picture, hotSpot.x(), hotSpot.y());
}

} // namespace tb::platform
