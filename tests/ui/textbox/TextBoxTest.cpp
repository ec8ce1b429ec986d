// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box as a widget: what it paints, and the mouse, scroll bar, wheel, drops
// and keys it hands its control. The editing itself is tested on the control alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "Cp1252.h"
#include "TextBoxFixture.h"

namespace zarvik {
namespace {

using TextBoxTest = test::TextBoxFixture;

// Guards against a message that comes back from the box changed: every code a read can
// produce, a Windows line end and a character outside the basic plane.
TEST_F(TextBoxTest, GivesBackEveryCharacterItWasGiven) {
    std::string codes;
    for (int code = 0; code < 256; ++code) codes.push_back(static_cast<char>(code));
    const std::u16string decoded = cp1252::Decode(codes);
    const QString text =
        QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size())) +
        QStringLiteral("\r\nend \U0001F600");
    box.setPlainText(text);
    EXPECT_FALSE(box.grab().isNull());
    EXPECT_EQ(box.toPlainText(), text);
}

// Guards against a click or a drag that selects something other than what is under it.
TEST_F(TextBoxTest, MouseSetsTheCaretAndSelects) {
    box.setPlainText("first\nsecond word");
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    EXPECT_EQ(box.caret(), 6);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1, 5));
    EXPECT_EQ(box.selectedText(), "second");
    QTest::mousePress(box.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(0));
    QTest::mouseMove(box.viewport(), RowPoint(1, 1000));
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1, 1000));
    EXPECT_EQ(box.selectedText(), "first\nsecond word");
}

// Guards against a scroll bar that disagrees with the rows in view, and a slider, arrow or
// wheel that scrolls by anything but whole rows.
TEST_F(TextBoxTest, TheScrollBarAndTheWheelMoveByRows) {
    QString text;
    for (int line = 0; line < 200; ++line) text += QStringLiteral("line %1\n").arg(line);
    box.setPlainText(text);
    QScrollBar* bar = box.verticalScrollBar();

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(box.firstShown(), bar->maximum());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    // A drag of the slider lands on the start of the row under it.
    bar->setValue(static_cast<int>(text.indexOf("line 100") + 3));
    EXPECT_EQ(box.firstShown(), text.indexOf("line 100"));

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box.firstShown(), text.indexOf("line 101"));
    EXPECT_EQ(bar->value(), box.firstShown());

    QWheelEvent wheel(QPointF(10, 10), box.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
    EXPECT_EQ(
        box.firstShown(),
        text.indexOf(QStringLiteral("line %1\n").arg(101 + QApplication::wheelScrollLines())));
    EXPECT_EQ(bar->value(), box.firstShown());
}

// Guards against a box that cannot show the end of a huge paragraph.
TEST_F(TextBoxTest, ShowsTheEndOfAMillionCharactersWithoutALineFeed) {
    box.setPlainText(QString(1'000'000, QLatin1Char('x')));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(box.firstShown(), 900'000);
    EXPECT_FALSE(box.characterRect(box.caret()).isNull());
    EXPECT_FALSE(box.grab().isNull());
}

// Guards against a huge paragraph whose end the scroll bar cannot reach, or reaches with
// room left below it: its rows are not all known when the bar is set up, so the bar's range
// is found again on the way. Its first rows may hold more characters than its last or fewer.
TEST_F(TextBoxTest, TheBarReachesTheEndOfAHugeParagraph) {
    QString words;
    for (int word = 0; words.size() < 1'000'000; ++word)
        words += QStringLiteral("w%1 ").arg(word % 997);
    const QString narrowFirst = QString(500'000, u'i') + QString(500'000, u'W');
    const QString wideFirst = QString(500'000, u'W') + QString(500'000, u'i');
    for (const QString& text : {words, narrowFirst, wideFirst}) {
        box.setPlainText(text);
        EXPECT_FALSE(box.grab().isNull());
        QScrollBar* bar = box.verticalScrollBar();
        bar->setSliderDown(true);
        bar->setValue(bar->maximum());
        bar->setSliderDown(false);
        const qsizetype end = box.firstShown();
        EXPECT_GT(end, 900'000);
        EXPECT_EQ(bar->maximum(), end);
        EXPECT_EQ(bar->value(), end);
        // The last row rests on the bottom, the last that shows whole, and goes no further.
        const QRect last = box.characterRect(text.size());
        const int bottom = box.viewport()->height() - 3;
        EXPECT_LE(last.bottom(), bottom);
        EXPECT_GT(last.bottom() + box.fontMetrics().lineSpacing(), bottom);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(box.firstShown(), end);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_LT(box.firstShown(), end);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(box.firstShown(), end);
    }
}

// Guards against the window's handlers missing a change, or counting their own.
TEST_F(TextBoxTest, ReportsEveryChangeOfTheText) {
    QSignalSpy changed(&box, &TextBox::textChanged);
    box.setPlainText("a");
    QTest::keyClicks(&box, "bc");
    Key(Qt::Key_Left);
    EXPECT_EQ(box.toPlainText(), "bca");
    EXPECT_EQ(changed.count(), 3);
}

// Guards against dropped text landing somewhere other than under the pointer.
TEST_F(TextBoxTest, TakesDroppedTextWhereItIsDropped) {
    box.setPlainText("first\nsecond");
    QMimeData dropped;
    dropped.setText("new ");
    // Qt hands a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(RowPoint(1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(RowPoint(1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(box.toPlainText(), "first\nnew second");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "first\nsecond");
}

// Guards against a disabled box that still takes typing.
TEST_F(TextBoxTest, DisabledBoxTakesNoTyping) {
    box.setPlainText("fixed");
    box.setEnabled(false);
    QTest::keyClicks(&box, "more");
    EXPECT_EQ(box.toPlainText(), "fixed");
}

// Guards against a selection that is made but not shown.
TEST_F(TextBoxTest, PaintsTheSelection) {
    box.setPlainText("selected");
    const QColor highlight = box.palette().color(QPalette::Active, QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage shot = box.viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == highlight) return true;
        return false;
    };
    EXPECT_FALSE(highlighted());
    box.selectAll();
    EXPECT_TRUE(highlighted());
}

}  // namespace
}  // namespace zarvik
