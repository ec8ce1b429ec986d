// SPDX-License-Identifier: GPL-3.0-or-later
// Where text breaks into rows, with every character 10 pixels wide, how positions map onto
// rows, and what a row shows.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "TestNames.h"
#include "TextGlyphs.h"
#include "TextRows.h"

namespace zarvik {
namespace {

using test::PrintTo;

using Row = TextRows::Row;

struct BreakCase {
    const char* name;
    QString text;
    int width;
    std::vector<Row> rows;
};

class TextRowsBreakTest : public testing::TestWithParam<BreakCase> {
  protected:
    TextGlyphs glyphs = TextGlyphs::Uniform(10);
    TextRows rows{&glyphs};
};

// Guards against rows that split words needlessly, lose characters, split a surrogate
// pair, or never end on a character wider than the row.
TEST_P(TextRowsBreakTest, BreaksWhereExpected) {
    const BreakCase& c = GetParam();
    rows.Reset(c.text, c.width);
    std::vector<Row> found{rows.First()};
    while (!found.back().last() && found.size() <= c.rows.size())
        found.push_back(rows.Below(found.back()));
    ASSERT_EQ(found.size(), c.rows.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].start, c.rows[i].start) << "row " << i;
        EXPECT_EQ(found[i].end, c.rows[i].end) << "row " << i;
        EXPECT_EQ(found[i].next, c.rows[i].next) << "row " << i;
    }
}

// Guards against a caret shown on the wrong row: at a wrap it belongs to the lower row,
// before a line feed to the upper one, and every row is found from any position in it,
// whichever paragraph was asked about before and however far it was broken: positions are
// asked for backwards, forwards, and leaping to and fro.
TEST_P(TextRowsBreakTest, FindsTheRowOfEveryPosition) {
    const BreakCase& c = GetParam();
    std::vector<qsizetype> forwards(static_cast<std::size_t>(c.text.size() + 1));
    std::iota(forwards.begin(), forwards.end(), 0);
    std::vector<qsizetype> leaping = forwards;
    std::shuffle(leaping.begin(), leaping.end(), std::mt19937(7));
    const std::vector<qsizetype> backwards(forwards.rbegin(), forwards.rend());
    const std::pair<const char*, std::vector<qsizetype>> orders[] = {
        {"backwards", backwards}, {"forwards", forwards}, {"leaping", leaping}};
    for (const auto& [way, order] : orders) {
        rows.Reset(c.text, c.width);
        for (const qsizetype pos : order) {
            const auto expected = std::find_if(c.rows.begin(), c.rows.end(),
                                               [&](const Row& row) { return row.Shows(pos); });
            ASSERT_NE(expected, c.rows.end());
            EXPECT_EQ(rows.RowOf(pos).start, expected->start)
                << "position " << pos << ", asked for " << way;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRowsBreakTest,
    testing::Values(
        BreakCase{"Empty", "", 100, {{0, 0, -1}}},
        BreakCase{"FitsExactly", "abcde", 50, {{0, 5, -1}}},
        BreakCase{"WrapsInsideALongWord", "abcdefg", 30, {{0, 3, 3}, {3, 6, 6}, {6, 7, -1}}},
        BreakCase{"BreaksAfterTheLastBlankThatFits", "ab cde", 40, {{0, 3, 3}, {3, 6, -1}}},
        BreakCase{"BlanksOverhangTheRow", "ab   cd", 30, {{0, 5, 5}, {5, 7, -1}}},
        BreakCase{
            "LineFeedsEndRows", "ab\n\ncd\n", 100, {{0, 2, 3}, {3, 3, 4}, {4, 6, 7}, {7, 7, -1}}},
        BreakCase{"CharacterWiderThanTheRow", "abc", 5, {{0, 1, 1}, {1, 2, 2}, {2, 3, -1}}},
        BreakCase{"SurrogatePairStaysWhole",
                  QStringLiteral("a\U0001F600b"),
                  10,
                  {{0, 1, 1}, {1, 3, 3}, {3, 4, -1}}},
        BreakCase{
            "MarkStaysOnItsLettersRow", QStringLiteral("abe\u0301c"), 30, {{0, 4, 4}, {4, 5, -1}}},
        BreakCase{"TabReachesTheNextStop", "\tab", 90, {{0, 1, 1}, {1, 3, -1}}},
        BreakCase{"WrappedAndFedParagraphs",
                  "abcd ef\nghijklmn",
                  40,
                  {{0, 5, 5}, {5, 7, 8}, {8, 12, 12}, {12, 16, -1}}}),
    test::ByName());

struct ShownCase {
    const char* name;
    QString text;
    qsizetype at;
    QString shown;
};

class TextGlyphsShownTest : public testing::TestWithParam<ShownCase> {};

// Guards against a read message whose control codes vanish from sight, or a Windows line
// end that shows a stray symbol.
TEST_P(TextGlyphsShownTest, ShowsEachCharacterVisibly) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(TextGlyphs::Shown(c.text, c.at), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextGlyphsShownTest,
    testing::Values(
        ShownCase{"Letter", "a", 0, "a"},
        ShownCase{"Nul", QString(QChar(0)), 0, QStringLiteral("\u2400")},
        ShownCase{"Escape", "\x1b", 0, QStringLiteral("\u241B")},
        ShownCase{"Delete", "\x7f", 0, QStringLiteral("\u2421")},
        ShownCase{"ReturnBeforeLineFeed", "\r\n", 0, ""},
        ShownCase{"ReturnAlone", "\ra", 0, QStringLiteral("\u240D")}, ShownCase{"Tab", "\t", 0, ""},
        ShownCase{"SurrogatePair", QStringLiteral("\U0001F600"), 0, QStringLiteral("\U0001F600")},
        ShownCase{"LoneSurrogate", QString(QChar(0xD800)), 0, QStringLiteral("\uFFFD")},
        ShownCase{"LineSeparator", QStringLiteral("\u2028"), 0, QStringLiteral("\u2424")}),
    test::ByName());

// Guards against a display copy that shifts positions against the text (a caret or a
// selection would land beside its place), or that lets Qt's layout act on a control code.
TEST(TextGlyphsTest, DisplayCopyKeepsEveryPosition) {
    const QString text = QStringLiteral("a\tb\r\n\x01\r\U0001F600\u2028") + QChar(0xDC00) + u'z';
    const QString expected = QStringLiteral("a\tb\u200B\u240A\u2401\u240D\U0001F600\u2424\uFFFDz");
    EXPECT_EQ(TextGlyphs::DisplayCopy(text, 0, text.size()), expected);
    EXPECT_EQ(TextGlyphs::DisplayCopy(text, 2, 5), expected.mid(2, 3));
}

}  // namespace
}  // namespace zarvik
