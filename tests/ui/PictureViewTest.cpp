#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWidget>

#include "PictureView.h"
#include "TestPictures.h"

namespace zarvik {
namespace {

using test::Grid;

// The device pixels of the view's inner area as ColourValues, rendered at `ratio` device
// pixels per widget unit.
Grid Rendered(PictureView& view, qreal ratio) {
    QImage target((QSizeF(view.size()) * ratio).toSize(), QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::magenta);
    view.render(&target);
    const QPoint corner = (QPointF(view.contentsRect().topLeft()) * ratio).toPoint();
    return test::Colours(
        target.copy(QRect(corner, view.picture().size())).convertToFormat(QImage::Format_RGBX8888));
}

// Guards the sizing rule: after each picture the inner area holds exactly the picture,
// larger or smaller than before, behind a single border, with the top-left corner kept.
TEST(PictureViewTest, SizesItsInnerAreaToThePicture) {
    QWidget window;
    PictureView view(&window);
    view.setGeometry(10, 20, 241, 185);
    EXPECT_EQ(view.frameWidth(), 1);
    QImage picture;
    for (const QSize size : {QSize(640, 480), QSize(3, 2), QSize(1, 1000)}) {
        picture = test::FromColours(test::RandomColours(size.width(), size.height(), 1));
        view.showPicture(&picture);
        const QSize inner = PictureView::InnerSizeFor(size, view.devicePixelRatioF());
        EXPECT_EQ(view.contentsRect().size(), inner);
        EXPECT_EQ(view.size(), inner + QSize(2, 2));
        EXPECT_EQ(view.pos(), QPoint(10, 20));
    }
}

// Guards what the user sees: on the screen, whatever its pixel ratio (ctest runs this suite
// at 1 and again at 2), every picture pixel lands on one device pixel, exactly.
TEST(PictureViewTest, ShowsEveryPixelUnscaledOnScreen) {
    QWidget window;
    window.resize(200, 150);
    PictureView view(&window);
    view.move(3, 5);
    const Grid colours = test::RandomColours(9, 7, 2);
    const QImage picture = test::FromColours(colours);
    view.showPicture(&picture);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QPoint corner =
        (QPointF(view.pos() + view.contentsRect().topLeft()) * window.devicePixelRatioF())
            .toPoint();
    EXPECT_EQ(test::Colours(
                  screen.copy(QRect(corner, QSize(9, 7))).convertToFormat(QImage::Format_RGBX8888)),
              colours);
}

class PictureViewRatioTest : public testing::TestWithParam<qreal> {};

// Guards rendering (as grab() and printing use it) at any ratio, fractional ones included.
TEST_P(PictureViewRatioTest, RendersOnePicturePixelPerDevicePixel) {
    const qreal ratio = GetParam();
    PictureView view;
    const Grid colours = test::RandomColours(8, 6, 3);
    const QImage picture = test::FromColours(colours);
    view.showPicture(&picture);
    view.resize(PictureView::InnerSizeFor(QSize(8, 6), ratio) + QSize(2, 2));
    EXPECT_EQ(Rendered(view, ratio), colours);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureViewRatioTest, testing::Values(1.0, 1.5, 2.0));

struct InnerSizeCase {
    QSize picture;
    qreal ratio;
    QSize inner;
};

void PrintTo(const InnerSizeCase& row, std::ostream* out) {
    *out << row.picture.width() << "x" << row.picture.height() << " at " << row.ratio;
}

class PictureViewInnerSizeTest : public testing::TestWithParam<InnerSizeCase> {};

// Guards the rounding on fractional ratios: the last picture pixel must never be cut off.
TEST_P(PictureViewInnerSizeTest, HoldsThePictureInDevicePixels) {
    EXPECT_EQ(PictureView::InnerSizeFor(GetParam().picture, GetParam().ratio), GetParam().inner);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureViewInnerSizeTest,
                         testing::Values(InnerSizeCase{{101, 7}, 1, {101, 7}},
                                         InnerSizeCase{{101, 7}, 2, {51, 4}},
                                         InnerSizeCase{{101, 7}, 1.5, {68, 5}},
                                         InnerSizeCase{{100, 8}, 1.25, {80, 7}}));

// Guards the backup view: taking a picture neither shows nor hides a view.
TEST(PictureViewTest, TakingAPictureKeepsTheViewHidden) {
    QWidget window;
    PictureView backup(&window);
    backup.hide();
    window.show();
    const QImage picture = test::FromColours({{1, 2}});
    backup.showPicture(&picture);
    EXPECT_FALSE(backup.isVisible());
    EXPECT_EQ(backup.contentsRect().size(),
              PictureView::InnerSizeFor(QSize(2, 1), backup.devicePixelRatioF()));
}

// Guards the view over the store's memory: a write to the picture shows at the next paint,
// with no copy handed to the view.
TEST(PictureViewTest, ShowsWritesToThePictureWhereItLies) {
    PictureView view;
    QImage picture = test::FromColours({{1, 2}, {3, 4}});
    view.showPicture(&picture);
    picture.setPixel(0, 1, qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(Rendered(view, view.devicePixelRatioF()), (Grid{{1, 2}, {0x563412, 4}}));
    view.showPicture(nullptr);
    EXPECT_FALSE(view.hasPicture());
    EXPECT_TRUE(view.picture().isNull());
}

}  // namespace
}  // namespace zarvik
