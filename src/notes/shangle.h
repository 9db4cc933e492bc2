// The size grip in a note's bottom-right corner.
#pragma once

#include <QWidget>

#include "platform/forms.h"

namespace tb {

class Shangle : public QWidget, public platform::Placed {
  public:
    explicit Shangle(QWidget* parent);
    // The grip's ground: the note's text box colour (the yellow note's at
    // first).
    void setGround(const QColor& ground);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    bool busy_ = false;
};

} // namespace tb
