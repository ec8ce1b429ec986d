#include "PictureView.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

#include "PictureMemory.h"

namespace zarvik {

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureView::setPicture(const QImage& picture) {
    picture_ = picture;
    const int border = 2 * frameWidth();
    resize(InnerSizeFor(picture_.size(), devicePixelRatioF()) + QSize(border, border));
    updateGeometry();
    update();
}

Raster PictureView::raster() {
    if (picture_.isNull()) return {};
    // A copy of our own making, rather than the one QImage::bits() would make when shared,
    // so that large pictures get memory that is quick to fill.
    if (!picture_.isDetached()) {
        QImage own = PictureMemory::Copy(picture_);
        if (!own.isNull()) picture_ = std::move(own);
    }
    auto* words = reinterpret_cast<std::uint32_t*>(picture_.bits());
    if (words == nullptr) return {};  // no memory for a copy of our own
    update();
    return {words, picture_.width(), picture_.height(), picture_.bytesPerLine() / 4};
}

QSize PictureView::InnerSizeFor(QSize pictureSize, qreal devicePixelRatio) {
    return {static_cast<int>(std::ceil(pictureSize.width() / devicePixelRatio)),
            static_cast<int>(std::ceil(pictureSize.height() / devicePixelRatio))};
}

QSize PictureView::sizeHint() const {
    if (picture_.isNull()) return QFrame::sizeHint();
    const int border = 2 * frameWidth();
    return InnerSizeFor(picture_.size(), devicePixelRatioF()) + QSize(border, border);
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull()) return;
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
    painter.drawImage(corner, picture_);
}

}  // namespace zarvik
