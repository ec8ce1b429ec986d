// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box as an input method drives it: text it commits, text it is still
// composing, ranges it replaces, selections it sets, and the caret moved while it composes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <optional>

#include "TestNames.h"
#include "TextBoxFixture.h"

namespace zarvik {
namespace {

using test::PrintTo;

class TextBoxInputMethodTest : public test::TextBoxFixture {
  protected:
    // Sends what an input method sends: text to commit in place of `length` characters from
    // `start` characters after the caret, text still being composed, and where the caret
    // goes (a selection of `selection->second` characters from `selection->first`).
    void Send(const QString& commit, const QString& preedit = {}, int start = 0, int length = 0,
              std::optional<std::pair<int, int>> selection = std::nullopt) {
        QList<QInputMethodEvent::Attribute> attributes;
        if (selection)
            attributes.append(
                {QInputMethodEvent::Selection, selection->first, selection->second, {}});
        QInputMethodEvent event(preedit, attributes);
        event.setCommitString(commit, start, length);
        QApplication::sendEvent(&box, &event);
    }
};

// Guards against characters from an input method (compose keys, accents) being lost.
TEST_F(TextBoxInputMethodTest, TakesWhatItCommits) {
    box.setPlainText("caf");
    Key(Qt::Key_End);
    Send(QStringLiteral("\u00E9"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
}

// Guards against text being composed that shows nowhere until it is committed, or that
// slips into the text before it is.
TEST_F(TextBoxInputMethodTest, ShowsWhatItComposesInPlace) {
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

    Send({}, QStringLiteral("\u00E9"));
    EXPECT_EQ(box.toPlainText(), "caf");
    EXPECT_EQ(box.preeditText(), QStringLiteral("\u00E9"));
    EXPECT_TRUE(inked());
    EXPECT_GT(widget.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), caret.left());

    Send(QStringLiteral("\u00E9"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(box.preeditText(), "");
    EXPECT_EQ(box.caret(), 4);
}

struct EventCase {
    const char* name;
    QString before;
    qsizetype anchor;  // the selection before the event
    qsizetype caret;
    QString commit;
    int start;  // the range to replace, from the caret
    int length;
    std::optional<std::pair<int, int>> selection;
    QString after;
    qsizetype anchorAfter;
    qsizetype caretAfter;
};

class TextBoxInputMethodEventTest : public TextBoxInputMethodTest,
                                    public testing::WithParamInterface<EventCase> {};

// Guards against an input method's correction landing beside the text it corrects, a
// caret left where the input method did not put it, and a selection it sets going amiss.
TEST_P(TextBoxInputMethodEventTest, DoesWhatTheEventSays) {
    const EventCase& c = GetParam();
    box.setPlainText(c.before);
    box.select(c.anchor, c.caret);
    Send(c.commit, {}, c.start, c.length, c.selection);
    EXPECT_EQ(box.toPlainText(), c.after);
    EXPECT_EQ(box.anchor(), c.anchorAfter);
    EXPECT_EQ(box.caret(), c.caretAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Events, TextBoxInputMethodEventTest,
    testing::Values(
        EventCase{"CommitReplacesTheSelection", "one two", 4, 7, "2", 0, 0, {}, "one 2", 5, 5},
        EventCase{"ReplacesTheWordBeforeTheCaret", "teh", 3, 3, "the", -3, 3, {}, "the", 3, 3},
        EventCase{"ReplacesARangeAroundTheCaret", "abcd", 2, 2, "X", -1, 2, {}, "aXd", 2, 2},
        EventCase{"CaretKeepsItsPlaceAfterARangeBeforeIt",
                  "abc def",
                  6,
                  6,
                  "xyz1",
                  -6,
                  3,
                  {},
                  "xyz1 def",
                  7,
                  7},
        EventCase{"CaretStaysBeforeARangeAfterIt", "abcd", 2, 2, "X", 1, 1, {}, "abcX", 2, 2},
        EventCase{"InsertsAwayFromTheCaret", "ab", 2, 2, "X", -2, 0, {}, "Xab", 3, 3},
        EventCase{"ARangePastTheTextStopsAtItsEnds", "ab", 1, 1, "X", -5, 100, {}, "X", 1, 1},
        EventCase{"DeletesARangeWithNothingCommitted", "abcd", 4, 4, "", -2, 1, {}, "abd", 3, 3},
        EventCase{
            "SelectionSelects", "one two three", 0, 0, "", 0, 0, {{4, 3}}, "one two three", 4, 7},
        EventCase{"SelectionMovesTheCaret", "one two", 7, 7, "", 0, 0, {{2, 0}}, "one two", 2, 2},
        EventCase{"SelectionCountsInTheTextAfterTheCommit",
                  "ab",
                  2,
                  2,
                  "cd",
                  0,
                  0,
                  {{3, 0}},
                  "abcd",
                  3,
                  3}),
    test::ByName());

// Guards against an input method's selection landing elsewhere than where it counted, in a
// text longer than the stretch of it that the input method is shown.
TEST_F(TextBoxInputMethodTest, CountsTheSelectionInTheTextItIsShown) {
    const QString text =
        QString(2000, QLatin1Char('a')) + QStringLiteral("word") + QString(2000, QLatin1Char('b'));
    box.setPlainText(text);
    box.select(2002, 2002);
    const QWidget& widget = box;
    const QString shown = widget.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int caret = widget.inputMethodQuery(Qt::ImCursorPosition).toInt();
    ASSERT_LT(shown.size(), text.size());
    ASSERT_EQ(shown.mid(caret - 2, 4), "word");
    Send({}, {}, 0, 0, {{caret - 2, 4}});
    EXPECT_EQ(box.selectedText(), "word");
}

// Guards against a correction that Undo takes back only in part, or together with typing.
TEST_F(TextBoxInputMethodTest, UndoTakesBackAReplacementWhole) {
    box.setPlainText("");
    QTest::keyClicks(&box, "so teh");
    Send("the", {}, -3, 3);
    EXPECT_EQ(box.toPlainText(), "so the");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), "so teh");
}

// Guards against text being composed that is lost, or left floating, when the caret moves
// away from it: a key or a click first makes it part of the text, as a line edit does.
TEST_F(TextBoxInputMethodTest, MovingTheCaretCommitsWhatIsComposed) {
    box.setPlainText("caf");
    Key(Qt::Key_End);
    Send({}, QStringLiteral("\u00E9"));
    Key(Qt::Key_Left);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(box.preeditText(), "");
    EXPECT_EQ(box.caret(), 3);

    Send({}, QStringLiteral("x"));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(0, 0));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("cafx\u00E9"));
    EXPECT_EQ(box.preeditText(), "");
    EXPECT_EQ(box.caret(), 0);

    // Committed like typing: Undo takes it back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("caf\u00E9"));
}

// Guards against text being composed that outlives the text it was composed in.
TEST_F(TextBoxInputMethodTest, ANewTextDropsWhatIsComposed) {
    box.setPlainText("old");
    Send({}, QStringLiteral("x"));
    box.setPlainText("new");
    EXPECT_EQ(box.preeditText(), "");
    EXPECT_EQ(box.toPlainText(), "new");
}

}  // namespace
}  // namespace zarvik
