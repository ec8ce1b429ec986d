// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "EditHistory.h"
#include "LaidRow.h"
#include "Preedit.h"
#include "TextGlyphs.h"
#include "TextRows.h"

class QInputMethodEvent;

namespace zarvik {

// What the message text box edits and shows, without a widget: the text, the caret and the
// selection, undo and redo, the text an input method is composing, and the rows of the text
// in a room of a given size, shown from the row at `top()`. TextBox paints it and hands it
// the user's doings, as QLineEdit does with its line control, and tests drive it alone.
//
// Positions count UTF-16 units of the text. Points and rectangles are in the room's pixels:
// (0, 0) is the top left of the first row in view.
//
// A change that does not come from the input method first commits the text it is
// composing, as a line edit does, so that a click or a caret key never loses it. Replacing
// the whole text drops it instead: nothing of the text it belonged to stays.
class TextControl : public QObject {
    Q_OBJECT

  public:
    enum class Move {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        RowStart,
        RowEnd,
        RowBelow,
        RowAbove,
        PageBelow,
        PageAbove,
        TextStart,
        TextEnd,
    };

    explicit TextControl(const QFont& font, QObject* parent = nullptr);

    const QString& text() const { return text_; }
    // Replaces the whole text, puts the caret at its start and forgets the undo history.
    void SetText(const QString& text);
    // Replaces the whole text as one edit that Undo takes back whole, with the history before
    // it kept; the caret goes to the start.
    void ReplaceAllAsOneStep(const QString& text);

    qsizetype caret() const { return caret_; }
    qsizetype anchor() const { return anchor_; }
    qsizetype From() const { return std::min(caret_, anchor_); }
    qsizetype To() const { return std::max(caret_, anchor_); }
    bool HasSelection() const { return caret_ != anchor_; }
    QString SelectedText() const { return text_.mid(From(), To() - From()); }
    void Select(qsizetype anchor, qsizetype caret);
    void SelectAll() { Select(0, text_.size()); }
    // Puts the caret at `pos`; with `select` the selection runs on from the anchor to it.
    void MoveCaret(qsizetype pos, bool select);
    // Moves the caret as the key for `move` does. A run of moves up and down keeps to the
    // column it started from; Left or Right without `select` first drops a selection, at the
    // side it points to.
    void MoveCaret(Move move, bool select);
    // Selects the word at `pos`; past the end of the text, the word before it.
    void SelectWordAt(qsizetype pos);

    // Puts `inserted` in place of the selection. Text typed, or erased, a key after another
    // joins the run before it into one undo step.
    void Insert(const QString& inserted, EditHistory::Run run = EditHistory::Run::None);
    // Deletes the selection, or else what lies between the caret and where `move` takes it.
    void DeleteTo(Move move);
    // Deletes the selection, or else one code before the caret, so that a mark typed in
    // error goes alone.
    void Backspace();
    bool CanUndo() const { return history_.canUndo(); }
    bool CanRedo() const { return history_.canRedo(); }
    void Undo();
    void Redo();
    void Copy() const;
    void Cut();
    void Paste();

    const Preedit& preedit() const { return preedit_; }
    // Takes what an input method sends: committed text, in place of the range it names
    // around the caret, the text it is composing and where the caret or selection goes.
    void ProcessInputMethod(const QInputMethodEvent& event);
    // The answer to an input method's question about the text; invalid for the questions
    // only a widget can answer.
    QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
    // Makes the text being composed part of the text, at the caret.
    void CommitPreedit();

    void SetFont(const QFont& font);
    // The room the rows are shown in; they wrap a pixel short of its width, to leave room
    // for the caret after a full row.
    void SetRoom(QSize room);
    int RowHeight() const { return rowHeight_; }
    // Rows that fit whole in the room; at least one.
    int FullRows() const;
    // The first row in view, as the position where it starts.
    qsizetype top() const { return top_; }
    TextRows::Row RowOf(qsizetype pos) const { return rows_.RowOf(pos); }
    TextRows::Row RowAt(qsizetype start) const { return rows_.RowAt(start); }
    TextRows::Row Below(const TextRows::Row& row) const { return rows_.Below(row); }
    // The row `count` rows below the one that starts at `rowStart`, above it when `count` is
    // negative, or the last or first row where there are fewer.
    TextRows::Row RowsOn(qsizetype rowStart, qsizetype count) const;
    // `row` laid out, with the text being composed in place when `withPreedit` is set.
    LaidRow Lay(const TextRows::Row& row, bool withPreedit = false) const;

    // Works out how far the text scrolls, once after each change of the text or the room.
    void EnsureScrollRange();
    // The first row in view when scrolled to the end: there the last row sits at the bottom.
    // Finding it breaks the paragraphs of the last rows, a million characters for a text of
    // one paragraph; until the end comes near the view, such a text has an estimate here,
    // from the rows in view, and scrolling there finds the row itself.
    qsizetype MaxTop() const { return maxTop_; }
    // Characters that the rows in view hold; at least one.
    qsizetype ShownLength() const;
    void ScrollTo(qsizetype rowStart);
    void ScrollRows(qsizetype count) { ScrollTo(RowsOn(top_, count).start); }
    // Scrolls as little as needed to bring the row of `pos` into view.
    void EnsureShown(qsizetype pos);

    // The caret position nearest to `point`.
    qsizetype PositionAt(QPoint point) const;
    // Where the character at `pos` sits; empty when it is out of view.
    QRect CharacterRect(qsizetype pos) const;
    // Where the caret shows, after any text being composed up to that text's own caret.
    QRect CaretRect() const;
    // The character under `point`; -1 where there is none.
    qsizetype CharacterAt(QPoint point) const;
    // The stretches [from, to) of the rows in view marked as text that will not survive.
    QList<std::pair<qsizetype, qsizetype>> MarksInView() const;
    // Whether rows show those marks; they do at first. A text that goes in by some other way
    // than its Windows-1252 codes loses nothing they would point at.
    bool MarksShown() const { return marksShown_; }
    void SetMarksShown(bool shown);

  Q_SIGNALS:
    // At `at`, `removed` gave way to `inserted`.
    void edited(qsizetype at, const QString& removed, const QString& inserted);
    // The caret or the anchor moved.
    void caretMoved();
    // The first row in view or the scroll range changed.
    void scrolled();
    // Something shown changed that the other signals do not tell of.
    void updateNeeded();
    // The text being composed was committed or dropped here, not by the input method, which
    // must now forget it.
    void compositionEnded();

  private:
    // Every change of the text goes through here and into the history. The caret goes
    // after `inserted`, or to `caretAfter` when that is given.
    void Replace(qsizetype from, qsizetype to, const QString& inserted,
                 EditHistory::Run run = EditHistory::Run::None, qsizetype caretAfter = -1);
    void TextEdited(qsizetype at, const QString& removed, const QString& inserted);
    void PlaceCaret(qsizetype anchor, qsizetype caret);
    void ShareSelection() const;
    void DropPreedit();
    qsizetype Target(Move move);
    // Where the text an input method is shown starts; the whole may be megabytes.
    qsizetype SurroundingStart() const;
    int WrapWidth() const { return room_.width() - 1; }
    void Relayout();
    // Whether the last rows lie in paragraphs that start in the text's last few pages.
    bool EndInReach() const;
    // Finds MaxTop itself.
    void FindMaxTop();
    // Whether the view from the row at `rowStart` comes near enough to the end to need the
    // exact MaxTop: the end in view, or past the estimate.
    bool NearEnd(qsizetype rowStart) const;

    QString text_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    qsizetype top_ = 0;
    qsizetype maxTop_ = 0;
    bool rangeStale_ = true;
    bool maxTopExact_ = false;
    bool marksShown_ = true;
    int wantedX_ = -1;
    QSize room_;
    int rowHeight_ = 1;
    Preedit preedit_;
    TextGlyphs glyphs_;
    TextRows rows_{&glyphs_};
    EditHistory history_;
};

}  // namespace zarvik
