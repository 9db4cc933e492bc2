#include "tray/trayicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tb {

QIcon programIcon() {
    // Never destroyed: it must not outlive the application object.
    static const QIcon& icon = *new QIcon([] {
        // Drawn in a handful of plain colours, like a 16-colour icon.
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xFF, 0xFF, 0x00));
        p.drawRect(3, 6, 25, 23);
        p.setPen(QPen(QColor(0x80, 0x80, 0x00), 1));
        for (int y = 14; y <= 24; y += 5)
            p.drawLine(7, y, 24, y);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xFF, 0x00, 0x00));
        p.drawEllipse(QRectF(11.5, 1.5, 9, 9));
        p.setBrush(QColor(0x80, 0x00, 0x00));
        p.drawEllipse(QRectF(14.5, 4.5, 3, 3));
        return QIcon(pm);
    }());
    return icon;
}

} // namespace tb
