#include "PictureView.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace zarvik {

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

const QImage& PictureView::picture() const {
    static const QImage none;
    return picture_ != nullptr ? *picture_ : none;
}

void PictureView::showPicture(const QImage* picture) {
    picture_ = picture;
    if (hasPicture()) {
        const int border = 2 * frameWidth();
        resize(InnerSizeFor(picture_->size(), devicePixelRatioF()) + QSize(border, border));
        updateGeometry();
    }
    update();
}

QSize PictureView::InnerSizeFor(QSize pictureSize, qreal devicePixelRatio) {
    return {static_cast<int>(std::ceil(pictureSize.width() / devicePixelRatio)),
            static_cast<int>(std::ceil(pictureSize.height() / devicePixelRatio))};
}

QSize PictureView::sizeHint() const {
    if (!hasPicture()) return QFrame::sizeHint();
    const int border = 2 * frameWidth();
    return InnerSizeFor(picture_->size(), devicePixelRatioF()) + QSize(border, border);
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasPicture()) return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    // Paint in device pixels: undoing the painter's whole mapping to the device (the screen's
    // pixel ratio and the widget's place in the window) leaves the picture neither scaled nor
    // smoothed, on whole device pixels even where a fractional ratio puts the inner area's
    // corner between them. (Setting the ratio on the image instead would detach it and copy
    // every pixel.)
    const QTransform toDevice = painter.deviceTransform();
    const QPoint corner = toDevice.map(QPointF(contentsRect().topLeft())).toPoint();
    painter.setWorldTransform(toDevice.inverted(), true);
    painter.drawImage(corner, *picture_);
}

}  // namespace zarvik
