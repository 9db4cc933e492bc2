/*
 * Draws the note's '?' picture and its move and hand pointers at a given device pixel ratio, each
 * drawn once per ratio and then kept. drawn() makes a square pixmap at that ratio and runs a
 * painting callback in logical pixels. cached() looks up or builds an entry in a map that is
 * created on first use and never freed. The '?' keeps one such map per ground colour, keyed by its
 * rgba value. The pointers turn their drawings into cursors through platform::pictureCursor, each
 * with its own hot spot.
 */
#include "notes/notepictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

#include "platform/cursor.h"

namespace tb {

namespace {
// A transparent (or filled) picture `side` logical pixels square at `dpr`,
// painted in logical pixels.
QPixmap drawn(int side, qreal dpr, const QColor& fill,
              const std::function<void(QPainter&)>& paint) {
    // The pixmap holds side times dpr device pixels, so 16 at a ratio of 1.5 gives 24 by 24.
    // Setting the ratio lets the callback paint in logical coordinates.
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(fill);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

// One drawing per ratio, kept for the program's life: a picture must not
// outlive the application object, so the maps are never destroyed.
template <class T>
T& cached(std::map<qreal, T>*& cache, qreal dpr, const std::function<T()>& make) {
    // The caller's static pointer is taken by reference, so the map made here stays set for later
    // calls.
    if (!cache) cache = new std::map<qreal, T>;
    auto it = cache->find(dpr);
    // make() runs only for a ratio not yet seen. Later calls at that ratio return the stored
    // object.
    if (it == cache->end()) it = cache->emplace(dpr, make()).first;
    return it->second;
}
} // namespace

QPixmap questionMarkPicture(qreal dpr, QColor ground) {
    // One cache per ground: a handful of note colours.
    static std::map<QRgb, std::map<qreal, QPixmap>*>* caches = nullptr;
    if (!caches) caches = new std::map<QRgb, std::map<qreal, QPixmap>*>;
    // operator[] inserts a null pointer for a new ground, and cached() then fills it on first use.
    std::map<qreal, QPixmap>*& cache = (*caches)[ground.rgba()];
    return cached<QPixmap>(cache, dpr, [dpr, ground] {
        return drawn(16, dpr, ground, [](QPainter& p) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(16);
            f.setBold(true);
            QPainterPath path;
            // The glyph starts at x 3 with its baseline at y 14 of the 16-pixel square. It is
            // outlined in black and filled in a fixed yellow, whatever the note's ground.
            path.addText(3, 14, f, QStringLiteral("?"));
            p.setPen(QPen(Qt::black, 1.0));
            p.setBrush(QColor(0xFF, 0xE0, 0x00));
            p.drawPath(path);
        });
    });
}

QCursor moveCursor(qreal dpr) {
    static std::map<qreal, QCursor>* cache = nullptr;
    return cached<QCursor>(cache, dpr, [dpr] {
        return platform::pictureCursor(
            drawn(
                32, dpr, Qt::transparent,
                [](QPainter& p) {
                    // Centre at (10, 10): the arrows reach 9 pixels out each way.
                    const QPointF c(10.5, 10.5);
                    QPainterPath path;
                    // Each arrow is one closed outline: a shaft 2 wide from the centre out to 5.5,
                    // then a head 7 wide narrowing to the tip at 9.5. The rightward arrow's tip
                    // lands at (20, 10.5).
                    auto arrow = [&](QPointF dir) {
                        const QPointF perp(-dir.y(), dir.x());
                        const QPointF tip = c + dir * 9.5;
                        const QPointF base = c + dir * 5.5;
                        path.moveTo(c + perp * 1.0);
                        path.lineTo(base + perp * 1.0);
                        path.lineTo(base + perp * 3.5);
                        path.lineTo(tip);
                        path.lineTo(base - perp * 3.5);
                        path.lineTo(base - perp * 1.0);
                        path.lineTo(c - perp * 1.0);
                    };
                    for (QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                        arrow(d);
                    // Winding fill unites the four overlapping shafts into one cross. The white
                    // stroke is drawn first, so the fill covers its inner half and leaves a white
                    // border.
                    path.setFillRule(Qt::WindingFill);
                    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(path);
                    p.fillPath(path, QColor(0, 0, 0x80));
                }),
            {10, 10});
    });
}

QCursor handCursor(qreal dpr) {
    static std::map<qreal, QCursor>* cache = nullptr;
    return cached<QCursor>(cache, dpr, [dpr] {
        return platform::pictureCursor(
            drawn(32, dpr, Qt::transparent,
                  [](QPainter& p) {
                      QPainterPath hand;
                      // Index finger raised from (12, 1), the other fingers folded
                      // below.
                      hand.addRoundedRect(QRectF(10.5, 1, 4, 13), 2, 2);
                      hand.addRoundedRect(QRectF(14, 8, 4, 7), 2, 2);
                      hand.addRoundedRect(QRectF(17.5, 9, 4, 7), 2, 2);
                      hand.addRoundedRect(QRectF(21, 10, 3.5, 7), 1.7, 1.7);
                      hand.addRoundedRect(QRectF(5, 11, 6.5, 4), 2, 2); // thumb
                      hand.addRoundedRect(QRectF(8, 12, 16.5, 10), 3, 3);
                      hand.setFillRule(Qt::WindingFill);
                      // simplified() merges the overlapping rounded rectangles into one outline,
                      // so the black pen traces only the hand's outer edge, not each finger's
                      // inner edges.
                      const QPainterPath outline = hand.simplified();
                      p.setPen(QPen(Qt::black, 1.2));
                      p.setBrush(Qt::white);
                      p.drawPath(outline);
                  }),
            {12, 1});
    });
}

} // namespace tb
