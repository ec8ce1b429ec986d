#pragma once

#include <QFrame>
#include <QImage>

namespace zarvik {

// A picture box that shows a picture kept elsewhere (the picture store's), whatever the
// screen can show: every paint comes from that picture's memory at full 24-bit colour. It
// shows the picture unscaled, one picture pixel on one device pixel (also on a high-DPI
// screen), inside a single border, and it sizes itself so that its inner area holds exactly
// the picture; what lies beyond its parent is cut off. It never shows or hides itself.
class PictureView : public QFrame {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    bool hasPicture() const { return picture_ != nullptr && !picture_->isNull(); }
    // The picture shown; a null picture when there is none.
    const QImage& picture() const;

    // Shows `picture` where it lies, without a copy, so that writes to its memory show at the
    // next paint. It must outlive the view or be replaced. Keeps the top-left corner and
    // resizes so that the inner area is the picture's size (a null picture leaves the size
    // as it is); then repaints. Call it again
    // whenever the picture is replaced or changes size.
    void showPicture(const QImage* picture);

    // The inner size, in the widget's units, that shows `pictureSize` one pixel on one device
    // pixel: rounded up, so that no picture pixel is cut off.
    static QSize InnerSizeFor(QSize pictureSize, qreal devicePixelRatio);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const QImage* picture_ = nullptr;
};

}  // namespace zarvik
