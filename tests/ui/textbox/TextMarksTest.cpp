// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box marks, as the user types, the characters that APPLY will not keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolTip>

#include "TestNames.h"
#include "TextBox.h"

namespace zarvik {
namespace {

using test::PrintTo;
using Marks = QList<std::pair<qsizetype, qsizetype>>;

const QString kHidden = QStringLiteral("will be hidden as ?");
const QString kCut = QStringLiteral("a read stops here: the text after it is lost");

class TextMarksTest : public testing::Test {
  protected:
    void SetUp() override {
        box.resize(260, 120);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
    }

    // Types `text` a character at a time, as a keyboard sends what it cannot name by a key.
    void Type(const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, text.mid(i, units),
                                Qt::NoModifier);
            i += units - 1;
        }
    }

    // The tooltip shown where the pointer rests at `at` in the viewport; empty when none.
    QString TipAt(QPoint at) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent help(QEvent::ToolTip, at, box.viewport()->mapToGlobal(at));
        QApplication::sendEvent(box.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // The tooltip of the character at `pos`.
    QString TipOn(qsizetype pos) {
        const QRect shown = box.characterRect(pos);
        EXPECT_FALSE(shown.isNull()) << "position " << pos;
        return TipAt(shown.center());
    }

    // Whether the box shows any reddish ink, as the wavy underline is drawn (blended with
    // the letters' grey where it touches them).
    bool ShowsRedInk() const {
        const QImage shot = box.viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor ink = shot.pixelColor(x, y);
                if (ink.red() > ink.green() + 60 && ink.red() > ink.blue() + 60) return true;
            }
        return false;
    }

    TextBox box;
};

struct MarkCase {
    const char* name;
    QString typed;
    Marks marked;
    QString tip;  // over the first marked character, or the second character when none
};

class TextMarksTypedTest : public TextMarksTest, public testing::WithParamInterface<MarkCase> {};

// Guards against a character that APPLY will hide or cut at going unmarked as it is
// typed, and against marks on characters that Windows-1252 keeps, "€" and "é" included.
TEST_P(TextMarksTypedTest, MarksWhatWillNotSurvive) {
    const MarkCase& row = GetParam();
    Type(row.typed);
    ASSERT_EQ(box.toPlainText(), row.typed);
    EXPECT_EQ(box.marksInView(), row.marked);
    EXPECT_EQ(TipOn(row.marked.isEmpty() ? 1 : row.marked.front().first), row.tip);
    EXPECT_EQ(ShowsRedInk(), !row.marked.isEmpty());
    // Nothing but marked characters has a tooltip: not a kept one, nor the room past the
    // text's end.
    EXPECT_EQ(TipOn(0), "");
    EXPECT_EQ(TipAt(box.characterRect(row.typed.size()).center() + QPoint(20, 0)), "");
    EXPECT_EQ(TipAt(box.characterRect(0).center() + QPoint(0, 40)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextMarksTypedTest,
    testing::Values(
        MarkCase{"NoCode", QStringLiteral("a\u4E2Db"), {{1, 2}}, kHidden},
        MarkCase{"EndMarker", QStringLiteral("a\u00A7b"), {{1, 2}}, kCut},
        MarkCase{"OutsideTheBasicPlaneAsOne", QStringLiteral("a\U0001F600b"), {{1, 3}}, kHidden},
        MarkCase{"NeighboursAsOneRun", QStringLiteral("a\u03A9\u00A7b"), {{1, 3}}, kHidden},
        MarkCase{"EuroAndAccentsKeep", QStringLiteral("a\u20AC\u00E9\u0160b"), {}, ""},
        MarkCase{"LatinOneKeeps", QStringLiteral("a\u00A4\u00FF\u00BFb"), {}, ""}),
    test::ByName{});

// Guards against marks that go stale: a paste marks at once, an undo takes the mark away,
// and a mark far down a long text shows once scrolled to.
TEST_F(TextMarksTest, MarksFollowTheText) {
    QString text(100'000, QLatin1Char('x'));
    text += QStringLiteral("\n\u00A7 the end");
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.marksInView(), Marks({{100'001, 100'002}}));
    EXPECT_EQ(TipOn(100'001), kCut);
    QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box.marksInView(), Marks());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "");
    EXPECT_EQ(box.marksInView(), Marks());
}

// Guards a text that goes in by another way than its Windows-1252 codes against marks that
// point at no loss: turned off, no mark is drawn, laid out or explained, whatever is typed
// since; turned on again, every mark is back.
TEST_F(TextMarksTest, MarksTurnOffAndOnAgain) {
    Type(QStringLiteral("a\u4E2Db\u00A7"));
    box.setMarksShown(false);
    EXPECT_FALSE(box.marksShown());
    Type(QStringLiteral("\U0001F600"));
    EXPECT_EQ(box.marksInView(), Marks());
    EXPECT_FALSE(ShowsRedInk());
    EXPECT_EQ(TipOn(1), "");
    EXPECT_EQ(TipOn(3), "");

    box.setMarksShown(true);
    EXPECT_EQ(box.marksInView(), Marks({{1, 2}, {3, 6}}));
    EXPECT_TRUE(ShowsRedInk());
    EXPECT_EQ(TipOn(1), kHidden);
    EXPECT_EQ(TipOn(3), kCut);
}

// Guards against marks that slide onto the wrong characters while an input method shows
// text it is composing in front of them.
TEST_F(TextMarksTest, MarksStayOnTheirCharactersAroundComposedText) {
    box.setPlainText(QStringLiteral("a\u00A7\u00A7b"));
    box.select(2, 2);
    QInputMethodEvent composing(QStringLiteral("\u4E2D\u6587"), {});
    QApplication::sendEvent(&box, &composing);
    EXPECT_EQ(box.marksInView(), Marks({{1, 2}, {2, 3}}));
    // Just right of the composed text is the second marker; a little more, the "b".
    const QWidget& widget = box;
    const QRect caret = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int width = box.fontMetrics().horizontalAdvance(QStringLiteral("\u00A7"));
    EXPECT_EQ(TipAt(caret.center() + QPoint(width / 2, 0)), kCut);
    EXPECT_EQ(TipAt(caret.center() + QPoint(width + 2, 0)), "");
}

}  // namespace
}  // namespace zarvik
