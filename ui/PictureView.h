// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>
#include <optional>
#include <utility>

namespace zarvik {

// A picture box that shows a picture kept elsewhere (the picture store's), whatever the
// screen can show: every paint comes from that picture's memory at full 24-bit colour. It
// shows the picture unscaled, one picture pixel on one device pixel (also on a high-DPI
// screen), inside a single border, and it sizes itself so that its inner area holds exactly
// the picture; what lies beyond its parent is cut off. It never shows or hides itself.
//
// A picture larger than the view's place (the part of the window given to it) can be moved
// within that place: dragged with the mouse, scrolled with the wheel (with Shift, sideways)
// or with the arrow and page keys. The view moves, never its picture inside it, so the
// inner area stays the picture's size and whatever covers the place stays on top. Given a
// place, the view shows only within it: no part of a large picture strays beside or below it.
class PictureView : public QFrame {
    Q_OBJECT

  public:
    explicit PictureView(QWidget* parent = nullptr);

    bool hasPicture() const { return picture_ != nullptr && !picture_->isNull(); }
    // The picture shown; a null picture when there is none.
    const QImage& picture() const;

    // Shows `picture` where it lies, without a copy, so that writes to its memory show at the
    // next paint. It must outlive the view or be replaced. Resizes so that the inner area is
    // the picture's size (a null picture leaves the size as it is), shows the picture's
    // top-left corner at the place's, and repaints. Call it again whenever the picture
    // changes size.
    void showPicture(const QImage* picture);

    // The part of the parent that the view may be seen in; its top-left corner is where the
    // view rests until the picture is moved. Empty (the default) keeps the view where it is
    // and lets nothing move it.
    void setPlace(const QRect& place);
    QRect place() const { return place_; }

    // Whether the picture is larger than its place, so that it can be moved.
    bool canMove() const;

    // The inner size, in the widget's units, that shows `pictureSize` one pixel on one device
    // pixel: rounded up, so that no picture pixel is cut off.
    static QSize InnerSizeFor(QSize pictureSize, qreal devicePixelRatio);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Clips the view to its place.
    void UpdateMask();
    // Moves the view by `by` in the parent's units, kept so that the place stays covered
    // wherever the picture reaches.
    void MoveBy(QPoint by);
    void MoveTo(QPoint corner);
    void UpdatePointer();

    const QImage* picture_ = nullptr;
    QRect place_;
    // While dragging: where the press was (in the parent) and where the view was then.
    std::optional<std::pair<QPointF, QPoint>> drag_;
};

}  // namespace zarvik
