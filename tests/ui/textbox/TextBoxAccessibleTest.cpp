// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box as a screen reader sees it: an editable text with a caret and a
// selection, read a piece at a time.
#include <gtest/gtest.h>

#include <QAccessible>

#include "TestNames.h"
#include "TextBoxFixture.h"

namespace zarvik {
namespace {

using test::PrintTo;

class TextBoxAccessibleTest : public test::TextBoxFixture {
  protected:
    QAccessibleInterface* Seen() { return QAccessible::queryAccessibleInterface(&box); }
    QAccessibleTextInterface* Text() { return Seen()->textInterface(); }
};

// Guards against a box that a screen reader sees as an empty pane.
TEST_F(TextBoxAccessibleTest, ScreenReadersSeeAnEditableText) {
    box.setAccessibleName("Message text");
    box.setPlainText("read me aloud");
    box.select(5, 7);
    QAccessibleInterface* seen = Seen();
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

class TextBoxPieceTest : public TextBoxAccessibleTest,
                         public testing::WithParamInterface<PieceCase> {};

// Guards against a screen reader reading the wrong character, word, line or sentence, or
// being handed something for an offset outside the text.
TEST_P(TextBoxPieceTest, ScreenReadersReadPieceByPiece) {
    const PieceCase& c = GetParam();
    const QString content = QStringLiteral("e\u0301 one, two.\nlast line");
    box.setPlainText(content);
    QAccessibleTextInterface* text = Text();
    int start = -5;
    int end = -5;
    const QString piece =
        c.where == PieceCase::Before  ? text->textBeforeOffset(c.offset, c.type, &start, &end)
        : c.where == PieceCase::After ? text->textAfterOffset(c.offset, c.type, &start, &end)
                                      : text->textAtOffset(c.offset, c.type, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    EXPECT_EQ(piece, c.start < 0 ? QString() : content.mid(c.start, c.end - c.start));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, TextBoxPieceTest,
    testing::Values(
        PieceCase{"LetterWithItsMark", PieceCase::At, 0, QAccessible::CharBoundary, 0, 2},
        PieceCase{"Word", PieceCase::At, 9, QAccessible::WordBoundary, 8, 11},
        PieceCase{"BeforeAWord", PieceCase::Before, 9, QAccessible::WordBoundary, 7, 8},
        PieceCase{"AfterAWord", PieceCase::After, 9, QAccessible::WordBoundary, 11, 12},
        PieceCase{"NothingBeforeTheStart", PieceCase::Before, 1, QAccessible::WordBoundary, 0, 0},
        PieceCase{"Line", PieceCase::At, 4, QAccessible::LineBoundary, 0, 13},
        PieceCase{"LineBefore", PieceCase::Before, 15, QAccessible::LineBoundary, 0, 13},
        PieceCase{"LineAfter", PieceCase::After, 4, QAccessible::LineBoundary, 13, 22},
        PieceCase{"NoLineAfterTheLast", PieceCase::After, 15, QAccessible::LineBoundary, 22, 22},
        PieceCase{"LastLineAtTheEnd", PieceCase::At, 22, QAccessible::LineBoundary, 13, 22},
        PieceCase{"EndGivenAsMinusOne", PieceCase::At, -1, QAccessible::LineBoundary, 13, 22},
        PieceCase{"CaretGivenAsMinusTwo", PieceCase::At, -2, QAccessible::WordBoundary, 0, 2},
        PieceCase{"NoCharacterAtTheEnd", PieceCase::At, 22, QAccessible::CharBoundary, 22, 22},
        PieceCase{"Sentence", PieceCase::At, 4, QAccessible::SentenceBoundary, 0, 13},
        PieceCase{"Paragraph", PieceCase::At, 15, QAccessible::ParagraphBoundary, 13, 22},
        PieceCase{"NothingPastTheEnd", PieceCase::After, 20, QAccessible::WordBoundary, 22, 22},
        PieceCase{"NoneOutsideTheText", PieceCase::At, 23, QAccessible::WordBoundary, -1, -1},
        PieceCase{"NoneBeforeTheText", PieceCase::Before, -3, QAccessible::WordBoundary, -1, -1},
        PieceCase{"Everything", PieceCase::At, 5, QAccessible::NoBoundary, 0, 22}),
    test::ByName());

// Guards against a text range that hands out more than was asked for, or anything from
// outside the text.
TEST_F(TextBoxAccessibleTest, GivesTheRangeAskedForWithinTheText) {
    box.setPlainText("0123456789");
    QAccessibleTextInterface* text = Text();
    EXPECT_EQ(text->text(2, 5), "234");
    EXPECT_EQ(text->text(-4, 2), "01");
    EXPECT_EQ(text->text(8, 50), "89");
    EXPECT_EQ(text->text(6, 3), "");
    EXPECT_EQ(text->text(7, -1), "789");
}

// Guards against a screen reader handed a whole message of megabytes at once: the value is
// the row with the caret, and words and rows come a piece at a time from anywhere in it.
TEST_F(TextBoxAccessibleTest, AHugeTextIsReadInSmallPieces) {
    QString content;
    for (int i = 0; i < 400'000; ++i) content += QStringLiteral("word ");
    content += QStringLiteral("\nthe end");
    box.setPlainText(content);
    QAccessibleInterface* seen = Seen();

    const QString value = seen->text(QAccessible::Value);
    const TextRows::Row first = box.rowOf(0);
    EXPECT_EQ(value, content.mid(0, first.end));
    EXPECT_LT(value.size(), 1024);
    box.select(content.size(), content.size());
    EXPECT_EQ(seen->text(QAccessible::Value), "the end");

    int start = 0;
    int end = 0;
    EXPECT_EQ(Text()->textAtOffset(1'000'002, QAccessible::WordBoundary, &start, &end), "word");
    EXPECT_EQ(std::pair(start, end), std::pair(1'000'000, 1'000'004));
    const QString line = Text()->textAtOffset(1'000'002, QAccessible::LineBoundary, &start, &end);
    EXPECT_LT(line.size(), 1024);
    EXPECT_EQ(line, content.mid(start, end - start));
    EXPECT_EQ(box.rowOf(1'000'002).start, start);
}

}  // namespace
}  // namespace zarvik
