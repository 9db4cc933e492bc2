#include "notes/shangle.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "platform/fonts.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "platform/user32.h"

namespace tb {

Shangle::Shangle(QWidget* parent) : QWidget(parent), Placed(this) {
    setAutoFillBackground(true);
    setGround(QColor(0xFF, 0xFF, 0xC0));
    setCursor(Qt::SizeFDiagCursor);
}

void Shangle::setGround(const QColor& ground) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ground);
    setPalette(pal);
}

void Shangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The two halves of the grip symbol: light strokes, then dark ones on
    // the same spot.
    platform::drawSizeGrip(
        p, rect(), platform::colorFromOle(platform::systemColor(platform::Color3DHighlight)),
        platform::colorFromOle(platform::systemColor(platform::ColorBtnShadow)));
}

void Shangle::resizeEvent(QResizeEvent*) {
    if (busy_) return;
    busy_ = true;
    // Always a square one line of the grip's font high.
    const double side = platform::sizeGripSideTwips();
    platform::ResumeNext step;
    step([&] { SetHeight(side); });
    step([&] { SetWidth(side); });
    busy_ = false;
}

void Shangle::mousePressEvent(QMouseEvent* e) {
    // Any button: the grip sizes its note from the bottom-right corner.
    e->accept();
    platform::ReleaseCapture();
    platform::SendMessageA(platform::GetParent(platform::hwndOf(this)), platform::WM_NCLBUTTONDOWN,
                           platform::HTBOTTOMRIGHT, 0);
}

} // namespace tb
