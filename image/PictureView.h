#pragma once

#include <QFrame>
#include <QImage>

#include "Raster.h"

namespace zarvik {

// A picture box that keeps a persistent image: the picture lives in memory at full 24-bit
// colour, whatever the screen can show, and every paint comes from that memory. It shows
// the picture unscaled, one picture pixel on one device pixel (also on a high-DPI screen),
// inside a single border, and it sizes itself so that its inner area holds exactly the
// picture; what lies beyond its parent is cut off. It never shows or hides itself.
class PictureView : public QFrame {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    bool hasPicture() const { return !picture_.isNull(); }
    // Format_RGBX8888 whenever hasPicture().
    const QImage& picture() const { return picture_; }

    // Takes the picture (sharing its memory when it is shared), keeps the top-left corner
    // and resizes so that the inner area is the picture's size; then repaints.
    void setPicture(const QImage& picture);

    // A writable view over the picture's own memory. If that memory is still shared with
    // another image it first gets memory of its own, so writes never reach the other one.
    // The view stays valid until the next setPicture(). Schedules a repaint, so whatever is
    // written through it shows once events run again.
    Raster raster();

    // The inner size, in the widget's units, that shows `pictureSize` one pixel on one device
    // pixel: rounded up, so that no picture pixel is cut off.
    static QSize InnerSizeFor(QSize pictureSize, qreal devicePixelRatio);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace zarvik
