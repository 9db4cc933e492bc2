#include "notes/notepictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace tb {

const QPixmap& questionMarkPicture() {
    static const QPixmap picture = [] {
        QPixmap pm(16, 16);
        pm.fill(QColor(0xFF, 0xFF, 0x80));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(15);
        f.setBold(true);
        QPainterPath path;
        path.addText(3.5, 13.5, f, QStringLiteral("?"));
        p.setPen(QPen(Qt::black, 1.6));
        p.setBrush(QColor(0xFF, 0xE0, 0x00));
        p.drawPath(path);
        return pm;
    }();
    return picture;
}

} // namespace tb
