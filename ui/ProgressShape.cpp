#include "ProgressShape.h"

#include <QFrame>
#include <QPainter>
#include <QtMath>

namespace zarvik {

ProgressShape::ProgressShape(QWidget* track) : QWidget(track) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressShape::setFraction(double fraction) {
    const auto* frame = qobject_cast<const QFrame*>(parentWidget());
    const int inner = frame != nullptr ? frame->contentsRect().width() : parentWidget()->width();
    const int width = qBound(0, qFloor(fraction * inner + 1e-9), inner);
    if (width == this->width()) return;
    resize(width, height());
    // Long work runs without an event loop; paint now so the bar moves while it runs.
    if (isVisible()) parentWidget()->repaint();
}

void ProgressShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 255, 0));
}

}  // namespace zarvik
