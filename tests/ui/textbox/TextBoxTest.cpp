// The message text box driven as a user drives it: keys, mouse, clipboard, scrolling.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>
#include <variant>

#include "Cp1252.h"
#include "TestNames.h"
#include "TextBox.h"

namespace zarvik {
namespace {

using test::PrintTo;

class TextBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        box.resize(220, 120);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&box, key, modifiers);
    }

    // Where the middle of row `row` in view is, `x` pixels into the text.
    QPoint RowPoint(int row, int x = 1) const {
        return {3 + x,
                3 + box.fontMetrics().lineSpacing() * row + box.fontMetrics().lineSpacing() / 2};
    }

    TextBox box;
};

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

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Step = std::variant<Press, const char*>;

struct EditCase {
    const char* name;
    QString before;
    std::vector<Step> steps;
    QString after;
    qsizetype caret;
};

class TextBoxEditTest : public TextBoxTest, public testing::WithParamInterface<EditCase> {};

// Guards against keys that edit the wrong place or leave the caret behind.
TEST_P(TextBoxEditTest, KeysEditAsInATextField) {
    const EditCase& c = GetParam();
    box.setPlainText(c.before);
    for (const Step& step : c.steps) {
        if (const auto* press = std::get_if<Press>(&step))
            Key(press->key, press->modifiers);
        else
            QTest::keyClicks(&box, QString::fromUtf8(std::get<const char*>(step)));
    }
    EXPECT_EQ(box.toPlainText(), c.after);
    EXPECT_EQ(box.caret(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextBoxEditTest,
    testing::Values(
        EditCase{"TypesAtTheCaret", "", {"hello"}, "hello", 5},
        EditCase{
            "TypesInTheMiddle", "held", {Press{Qt::Key_End}, Press{Qt::Key_Left}, "l"}, "helld", 4},
        EditCase{"BackspaceAndDelete",
                 "abcd",
                 {Press{Qt::Key_Right}, Press{Qt::Key_Right}, Press{Qt::Key_Backspace},
                  Press{Qt::Key_Delete}},
                 "ad",
                 1},
        EditCase{"BackspaceAtTheStartDoesNothing", "ab", {Press{Qt::Key_Backspace}}, "ab", 0},
        EditCase{"TypingReplacesTheSelection",
                 "one two",
                 {Press{Qt::Key_End, Qt::ShiftModifier}, "X"},
                 "X",
                 1},
        EditCase{
            "ReturnStartsALine", "ab", {Press{Qt::Key_Right}, Press{Qt::Key_Return}}, "a\nb", 2},
        EditCase{"ControlBackspaceDeletesAWord",
                 "one two",
                 {Press{Qt::Key_End}, Press{Qt::Key_Backspace, Qt::ControlModifier}},
                 "one ",
                 4},
        EditCase{"WordMovesStopAtWordStarts",
                 "one two three",
                 {Press{Qt::Key_Right, Qt::ControlModifier},
                  Press{Qt::Key_Right, Qt::ControlModifier}, "X"},
                 "one two Xthree",
                 9},
        EditCase{"RightDropsASelectionAtItsEnd",
                 "abcd",
                 {Press{Qt::Key_Right, Qt::ShiftModifier}, Press{Qt::Key_Right, Qt::ShiftModifier},
                  Press{Qt::Key_Right}, "X"},
                 "abXcd",
                 3},
        EditCase{"SurrogatePairMovesAndDeletesWhole",
                 "a\xF0\x9F\x98\x80"
                 "b",
                 {Press{Qt::Key_Right}, Press{Qt::Key_Right}, Press{Qt::Key_Backspace}},
                 "ab",
                 1},
        EditCase{"DownKeepsItsColumnPastAShortLine",
                 "abcdef\nab\nabcdef",
                 {Press{Qt::Key_Right}, Press{Qt::Key_Right}, Press{Qt::Key_Right},
                  Press{Qt::Key_Right}, Press{Qt::Key_Down}, Press{Qt::Key_Down}, "X"},
                 "abcdef\nab\nabcdXef",
                 15},
        EditCase{"DownOnTheLastRowGoesToTheEnd",
                 "ab\ncd",
                 {Press{Qt::Key_Down}, Press{Qt::Key_Down}},
                 "ab\ncd",
                 5},
        EditCase{"EscapeTypesNothing", "ab", {Press{Qt::Key_Escape}}, "ab", 0},
        EditCase{"UndoTakesBackTheTypingAsOneStep",
                 "",
                 {"hello", Press{Qt::Key_Z, Qt::ControlModifier}},
                 "",
                 0},
        EditCase{"ACaretMoveSplitsUndoSteps",
                 "",
                 {"ab", Press{Qt::Key_Left}, "c", Press{Qt::Key_Z, Qt::ControlModifier}},
                 "ab",
                 1},
        EditCase{"RedoDoesItAgain",
                 "",
                 {"ab", Press{Qt::Key_Z, Qt::ControlModifier},
                  Press{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
                 "ab",
                 2},
        EditCase{"WordMovesStepOverPunctuation",
                 "one, two",
                 {Press{Qt::Key_Right, Qt::ControlModifier},
                  Press{Qt::Key_Right, Qt::ControlModifier}, "X"},
                 "one, Xtwo",
                 6},
        EditCase{"WordMovesBackToWordStarts",
                 "one two  three",
                 {Press{Qt::Key_End}, Press{Qt::Key_Left, Qt::ControlModifier},
                  Press{Qt::Key_Left, Qt::ControlModifier}, "X"},
                 "one Xtwo  three",
                 5},
        EditCase{"WordMovesKeepMarksInTheirWord",
                 QStringLiteral("caf\u00E9 e\u0301t\u00E9 x"),
                 {Press{Qt::Key_Right, Qt::ControlModifier},
                  Press{Qt::Key_Right, Qt::ControlModifier}, "X"},
                 QStringLiteral("caf\u00E9 e\u0301t\u00E9 Xx"),
                 11},
        EditCase{"ALetterWithItsMarkIsOneStep",
                 QStringLiteral("e\u0301x"),
                 {Press{Qt::Key_Right}, "X", Press{Qt::Key_Left}, Press{Qt::Key_Left}, "Y"},
                 QStringLiteral("Ye\u0301Xx"),
                 1},
        EditCase{"DeleteTakesALetterWithItsMark",
                 QStringLiteral("e\u0301x"),
                 {Press{Qt::Key_Delete}},
                 "x",
                 0},
        EditCase{"BackspaceTakesBackOnlyTheMark",
                 QStringLiteral("e\u0301"),
                 {Press{Qt::Key_End}, Press{Qt::Key_Backspace}},
                 "e",
                 1},
        EditCase{"UndoTakesBackABackspaceRunAsOneStep",
                 "abcd",
                 {Press{Qt::Key_End}, Press{Qt::Key_Backspace}, Press{Qt::Key_Backspace},
                  Press{Qt::Key_Backspace}, Press{Qt::Key_Z, Qt::ControlModifier}},
                 "abcd",
                 4},
        EditCase{"TypingAfterBackspaceIsAStepOfItsOwn",
                 "abcd",
                 {Press{Qt::Key_End}, Press{Qt::Key_Backspace}, Press{Qt::Key_Backspace}, "x",
                  Press{Qt::Key_Z, Qt::ControlModifier}},
                 "ab",
                 2},
        EditCase{"ACaretMoveSplitsBackspaceRuns",
                 "abcd",
                 {Press{Qt::Key_End}, Press{Qt::Key_Backspace}, Press{Qt::Key_Left},
                  Press{Qt::Key_Backspace}, Press{Qt::Key_Z, Qt::ControlModifier}},
                 "abc",
                 2},
        EditCase{"UndoBringsBackADeletedSelection",
                 "keep this",
                 {Press{Qt::Key_A, Qt::ControlModifier}, Press{Qt::Key_Delete},
                  Press{Qt::Key_Z, Qt::ControlModifier}},
                 "keep this",
                 9}),
    test::ByName());

// Guards against a cut, copy or paste that loses or doubles text.
TEST_F(TextBoxTest, CutCopyAndPasteGoThroughTheClipboard) {
    box.setPlainText("one two");
    box.select(4, 7);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
    Key(Qt::Key_Home);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "twoone two");
    box.select(0, 3);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "one two");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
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

// Guards against a caret that walks out of sight, and a scroll range that leaves the end
// unreachable or scrolls it away from the bottom.
TEST_F(TextBoxTest, KeepsTheCaretInViewAndScrollsByRows) {
    QString text;
    for (int line = 0; line < 200; ++line) text += QStringLiteral("line %1\n").arg(line);
    box.setPlainText(text);
    QScrollBar* bar = box.verticalScrollBar();

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box.caret(), text.size());
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(box.firstShown(), bar->maximum());
    EXPECT_EQ(text[box.firstShown() - 1], u'\n');

    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box.firstShown(), 0);
    Key(Qt::Key_PageDown);
    const qsizetype afterPage = box.firstShown();
    EXPECT_GT(afterPage, 0);
    EXPECT_EQ(text[afterPage - 1], u'\n');

    // A drag of the slider lands on the start of the row under it.
    bar->setValue(static_cast<int>(text.indexOf("line 100") + 3));
    EXPECT_EQ(box.firstShown(), text.indexOf("line 100"));

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(box.firstShown(), text.indexOf("line 101"));

    QWheelEvent wheel(QPointF(10, 10), box.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
    EXPECT_EQ(
        box.firstShown(),
        text.indexOf(QStringLiteral("line %1\n").arg(101 + QApplication::wheelScrollLines())));
}

// Guards against a huge paragraph that the box cannot take, edit at its end or show.
TEST_F(TextBoxTest, TakesAMillionCharactersWithoutALineFeed) {
    const QString text(1'000'000, QLatin1Char('x'));
    box.setPlainText(text);
    Key(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&box, "!");
    EXPECT_EQ(box.toPlainText().size(), 1'000'001);
    EXPECT_TRUE(box.toPlainText().endsWith("x!"));
    EXPECT_GT(box.firstShown(), 900'000);
    EXPECT_FALSE(box.grab().isNull());
    Key(Qt::Key_Up);
    EXPECT_LT(box.caret(), 1'000'001);
}

// Guards against the window's handlers missing a change, or counting their own.
TEST_F(TextBoxTest, ReportsEveryChangeOfTheText) {
    QSignalSpy changed(&box, &TextBox::textChanged);
    box.setPlainText("a");
    QTest::keyClicks(&box, "bc");
    Key(Qt::Key_Left);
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

// Guards against characters from an input method (compose keys, accents) being lost.
TEST_F(TextBoxTest, TakesWhatAnInputMethodCommits) {
    box.setPlainText("caf");
    Key(Qt::Key_End);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(&box, &composed);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
}

// Guards against text being composed that shows nowhere until it is committed, or that
// slips into the text before it is.
TEST_F(TextBoxTest, ShowsWhatAnInputMethodComposesInPlace) {
    box.setPlainText("caf");
    Key(Qt::Key_End);
    const QWidget& widget = box;
    const QRect caret = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QColor base = box.palette().color(QPalette::Active, QPalette::Base);
    // Ink in the room just right of the caret, where the composed text belongs.
    const auto inked = [&] {
        const QImage shot = box.viewport()->grab().toImage();
        for (int y = caret.top(); y <= caret.bottom(); ++y)
            for (int x = caret.left() + 2; x < caret.left() + box.fontMetrics().averageCharWidth();
                 ++x)
                if (shot.pixelColor(x, y) != base) return true;
        return false;
    };
    EXPECT_FALSE(inked());

    QInputMethodEvent composing(QStringLiteral("\u00E9"), {});
    QApplication::sendEvent(&box, &composing);
    EXPECT_EQ(box.toPlainText(), "caf");
    EXPECT_EQ(box.preeditText(), QStringLiteral("\u00E9"));
    EXPECT_TRUE(inked());
    EXPECT_GT(widget.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), caret.left());

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(&box, &committed);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(box.preeditText(), "");
    EXPECT_EQ(box.caret(), 4);
}

// Guards against a click landing beside the character under the pointer, on any row.
TEST_F(TextBoxTest, AClickOnACharacterPutsTheCaretBeforeIt) {
    const QString text =
        QStringLiteral("ab cd\u0301e\tf\x01g\nsecond row, long enough to wrap in the box");
    box.setPlainText(text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype pos = 0; pos >= 0; pos = characters.toNextBoundary()) {
        const QRect shown = box.characterRect(pos);
        ASSERT_FALSE(shown.isNull()) << "position " << pos;
        EXPECT_EQ(box.positionAt(shown.topLeft() + QPoint(0, 1)), pos) << "position " << pos;
    }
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

// Guards against a box that a screen reader sees as an empty pane.
TEST_F(TextBoxTest, ScreenReadersSeeAnEditableText) {
    box.setAccessibleName("Message text");
    box.setPlainText("read me aloud");
    box.select(5, 7);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::EditableText);
    EXPECT_EQ(seen->text(QAccessible::Name), "Message text");
    EXPECT_TRUE(seen->state().editable && seen->state().multiLine);
    QAccessibleTextInterface* text = seen->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 13);
    EXPECT_EQ(text->text(8, 13), "aloud");
    EXPECT_EQ(text->cursorPosition(), 7);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(5, 7));
    EXPECT_EQ(text->offsetAtPoint(box.viewport()->mapToGlobal(box.characterRect(8).center())), 8);
    text->setCursorPosition(2);
    EXPECT_EQ(box.caret(), 2);
}

struct PieceCase {
    const char* name;
    enum { Before, At, After } where;
    int offset;
    QAccessible::TextBoundaryType type;
    int start;
    int end;
};

class TextBoxPieceTest : public TextBoxTest, public testing::WithParamInterface<PieceCase> {};

// Guards against a screen reader reading the wrong character, word, line or sentence.
TEST_P(TextBoxPieceTest, ScreenReadersReadPieceByPiece) {
    const PieceCase& c = GetParam();
    const QString content = QStringLiteral("e\u0301 one, two.\nlast line");
    box.setPlainText(content);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    int start = -1;
    int end = -1;
    const QString piece =
        c.where == PieceCase::Before  ? text->textBeforeOffset(c.offset, c.type, &start, &end)
        : c.where == PieceCase::After ? text->textAfterOffset(c.offset, c.type, &start, &end)
                                      : text->textAtOffset(c.offset, c.type, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    EXPECT_EQ(piece, content.mid(c.start, c.end - c.start));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, TextBoxPieceTest,
    testing::Values(
        PieceCase{"LetterWithItsMark", PieceCase::At, 0, QAccessible::CharBoundary, 0, 2},
        PieceCase{"Word", PieceCase::At, 9, QAccessible::WordBoundary, 8, 11},
        PieceCase{"BeforeAWord", PieceCase::Before, 9, QAccessible::WordBoundary, 7, 8},
        PieceCase{"AfterAWord", PieceCase::After, 9, QAccessible::WordBoundary, 11, 12},
        PieceCase{"Line", PieceCase::At, 4, QAccessible::LineBoundary, 0, 13},
        PieceCase{"LineAfter", PieceCase::After, 4, QAccessible::LineBoundary, 13, 22},
        PieceCase{"Sentence", PieceCase::At, 4, QAccessible::SentenceBoundary, 0, 13},
        PieceCase{"Paragraph", PieceCase::At, 15, QAccessible::ParagraphBoundary, 13, 22},
        PieceCase{"NothingPastTheEnd", PieceCase::After, 20, QAccessible::WordBoundary, 22, 22},
        PieceCase{"Everything", PieceCase::At, 5, QAccessible::NoBoundary, 0, 22}),
    test::ByName());

}  // namespace
}  // namespace zarvik
