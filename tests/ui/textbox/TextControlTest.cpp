// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box's control alone, with no widget: keys, editing and undo, the
// clipboard, rows in view and scrolling, and where characters sit in the room.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <tuple>
#include <variant>
#include <vector>

#include "TestNames.h"
#include "TextControl.h"
#include "TextKeys.h"

namespace zarvik {
namespace {

using test::PrintTo;

class TextControlTest : public testing::Test {
  protected:
    void SetUp() override { control.SetRoom({200, 100}); }

    // A key as the keyboard sends it; false when the control has no use for it.
    bool Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return TextKeys::Apply(control, event);
    }

    // Types `text` a character at a time, as a keyboard sends what it has no key name for.
    void Type(const QString& text) {
        for (qsizetype i = 0; i < text.size(); i += TextGlyphs::Units(text, i))
            Key(Qt::Key_unknown, Qt::NoModifier, text.mid(i, TextGlyphs::Units(text, i)));
    }

    TextControl control{QGuiApplication::font()};
};

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = "";  // what the key types, as a keyboard sends it
};
using Step = std::variant<Press, const char*>;

struct EditCase {
    const char* name;
    QString before;
    std::vector<Step> steps;
    QString after;
    qsizetype caret;
};

class TextControlEditTest : public TextControlTest, public testing::WithParamInterface<EditCase> {};

// Guards against keys that edit the wrong place or leave the caret behind.
TEST_P(TextControlEditTest, KeysEditAsInATextField) {
    const EditCase& c = GetParam();
    control.SetText(c.before);
    for (const Step& step : c.steps) {
        if (const auto* press = std::get_if<Press>(&step))
            Key(press->key, press->modifiers, QString::fromUtf8(press->text));
        else
            Type(QString::fromUtf8(std::get<const char*>(step)));
    }
    EXPECT_EQ(control.text(), c.after);
    EXPECT_EQ(control.caret(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextControlEditTest,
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
        EditCase{
            "EscapeTypesNothing", "ab", {Press{Qt::Key_Escape, Qt::NoModifier, "\x1b"}}, "ab", 0},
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

// Guards against an undo history that keeps every message read or pasted whole, hundreds of
// megabytes after a while, and against one that loses the last of them or the small steps
// of typing after them.
TEST_F(TextControlTest, UndoForgetsTheOldestOfHugeReplacements) {
    control.SetText("typed");
    const qsizetype size = EditHistory::kKeptUnits / 2;
    for (char16_t fill = u'a'; fill <= u'f'; ++fill)
        control.ReplaceAllAsOneStep(QString(size, QChar(fill)));
    control.MoveCaret(1, false);
    Type("x");
    control.MoveCaret(3, false);
    Type("y");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control.text(), QString(size, u'f'));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control.text(), QString(size, u'e'));
    while (control.CanUndo()) Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(control.text(), "typed");
    EXPECT_NE(control.text(), QString(size, u'a'));
}

// Guards against keys the box has no use for being swallowed: the window's own keys and
// the focus order need them.
TEST_F(TextControlTest, LeavesOtherKeysAlone) {
    control.SetText("ab");
    EXPECT_FALSE(Key(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    EXPECT_FALSE(Key(Qt::Key_F1));
    EXPECT_FALSE(Key(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q")));
    EXPECT_TRUE(Key(Qt::Key_Right));
    EXPECT_EQ(control.text(), "ab");
}

// Guards against a cut, copy or paste that loses or doubles text.
TEST_F(TextControlTest, CutCopyAndPasteGoThroughTheClipboard) {
    control.SetText("one two");
    control.Select(4, 7);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
    Key(Qt::Key_Home);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control.text(), "twoone two");
    control.Select(0, 3);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(control.text(), "one two");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
}

// Guards against assistive tools, and the window, told of a change other than the one made.
TEST_F(TextControlTest, TellsOfEachEditWhereItHappened) {
    control.SetText("x");
    QSignalSpy edited(&control, &TextControl::edited);
    control.MoveCaret(1, false);
    Type("ab");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    using Edit = std::tuple<qsizetype, QString, QString>;
    std::vector<Edit> told;
    for (const QList<QVariant>& args : edited)
        told.emplace_back(args[0].value<qsizetype>(), args[1].toString(), args[2].toString());
    EXPECT_EQ(told, (std::vector<Edit>{
                        {1, "", "a"}, {2, "", "b"}, {2, "b", ""}, {2, "", "b"}, {1, "ab", ""}}));
    EXPECT_EQ(control.text(), "x");
}

// Guards against a caret that walks out of sight, and a scroll range that leaves the end
// unreachable or scrolls it away from the bottom.
TEST_F(TextControlTest, KeepsTheCaretInViewAndScrollsByRows) {
    QString text;
    for (int line = 0; line < 200; ++line) text += QStringLiteral("line %1\n").arg(line);
    control.SetText(text);

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(control.caret(), text.size());
    EXPECT_GT(control.MaxTop(), 0);
    EXPECT_EQ(control.top(), control.MaxTop());
    EXPECT_EQ(text[control.top() - 1], u'\n');
    // The last row, the empty one after the last line feed, sits at the bottom.
    EXPECT_EQ(control.RowsOn(control.top(), control.FullRows() - 1).start, text.size());
    EXPECT_FALSE(control.CharacterRect(control.caret()).isNull());

    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(control.top(), 0);
    Key(Qt::Key_PageDown);
    const qsizetype afterPage = control.top();
    EXPECT_GT(afterPage, 0);
    EXPECT_EQ(text[afterPage - 1], u'\n');
    EXPECT_FALSE(control.CharacterRect(control.caret()).isNull());

    control.ScrollTo(text.indexOf("line 100"));
    control.ScrollRows(1);
    EXPECT_EQ(control.top(), text.indexOf("line 101"));
}

// Guards against a huge paragraph that the box cannot take, edit at its end or show.
TEST_F(TextControlTest, TakesAMillionCharactersWithoutALineFeed) {
    const QString text(1'000'000, QLatin1Char('x'));
    control.SetText(text);
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("!");
    EXPECT_EQ(control.text().size(), 1'000'001);
    EXPECT_TRUE(control.text().endsWith("x!"));
    EXPECT_GT(control.top(), 900'000);
    EXPECT_FALSE(control.CharacterRect(control.caret()).isNull());
    Key(Qt::Key_Up);
    EXPECT_LT(control.caret(), 1'000'001);
}

// Guards against a click landing beside the character under the pointer, on any row.
TEST_F(TextControlTest, AHitOnACharacterFindsThePlaceBeforeIt) {
    const QString text =
        QStringLiteral("ab cd\u0301e\tf\x01g\nsecond row, long enough to wrap in the box");
    control.SetText(text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype pos = 0; pos >= 0; pos = characters.toNextBoundary()) {
        const QRect shown = control.CharacterRect(pos);
        ASSERT_FALSE(shown.isNull()) << "position " << pos;
        EXPECT_EQ(control.PositionAt(shown.topLeft() + QPoint(0, 1)), pos) << "position " << pos;
    }
}

}  // namespace
}  // namespace zarvik
