#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>
#include <memory>
#include <utility>

#include "EditHistory.h"
#include "TextGlyphs.h"
#include "TextRows.h"

namespace zarvik {

// The message text box: a plain-text field that takes megabytes in one go. It keeps the
// text as one string and lays out only the rows in view, so putting in a long message
// costs about as much as copying it, and every code a message can hold, control
// characters included, comes back out of it unchanged.
//
// It edits as users expect of a text field: typing, selecting with keys and mouse, the
// clipboard (and the X11 selection), dropped text, undo and redo, a context menu and input methods.
// Tab moves the focus on, since the window's focus order runs through it.
class TextBox : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr);

    QString toPlainText() const { return text_; }
    // Replaces the whole text, puts the caret at its start and forgets the undo history.
    void setPlainText(const QString& text);
    void clear() { setPlainText(QString()); }
    // Replaces the whole text as one edit that Undo takes back whole, with the history before it
    // kept; the caret goes to the start.
    void replaceAllAsOneStep(const QString& text);

    qsizetype caret() const { return caret_; }
    qsizetype anchor() const { return anchor_; }
    QString selectedText() const;
    // The first row in view, as the position where it starts.
    qsizetype firstShown() const { return top_; }
    void select(qsizetype anchor, qsizetype caret);
    // The caret position nearest to a point of the viewport.
    qsizetype positionAt(QPoint point) const;
    // Where the character at `pos` sits in the viewport; empty when it is out of view.
    QRect characterRect(qsizetype pos) const;
    // Scrolls as little as needed to bring the row of `pos` into view.
    void ensureShown(qsizetype pos);
    // The row that shows a caret at `pos`.
    TextRows::Row rowOf(qsizetype pos) const { return rows_.RowOf(pos); }
    // Text an input method is composing, shown at the caret but not yet part of the text.
    QString preeditText() const { return preedit_; }
    // The stretches [from, to) of the rows in view that are marked as text that will not
    // survive APPLY, as laid out for drawing.
    QList<std::pair<qsizetype, qsizetype>> marksInView() const;

  public Q_SLOTS:
    void selectAll() { select(0, text_.size()); }
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

  Q_SIGNALS:
    void textChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Tooltips over marked characters say why they are marked.
    bool viewportEvent(QEvent* event) override;
    // Scrolling moves whole rows, which the scroll bar's own steps know nothing of.
    void scrollContentsBy(int /*dx*/, int /*dy*/) override {}

  private:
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

    qsizetype From() const { return std::min(caret_, anchor_); }
    qsizetype To() const { return std::max(caret_, anchor_); }
    bool HasSelection() const { return caret_ != anchor_; }

    int RowHeight() const;
    int WrapWidth() const;
    int FullRows() const;
    qsizetype Target(Move move);

    // A row as Qt lays it out, with the input method's text in place when `preedit` is set.
    struct Laid {
        TextRows::Row row;
        std::unique_ptr<QTextLayout> layout;
        int preeditAt = -1;  // index in the row before which the pre-edit text sits
        int preeditSize = 0;

        // The layout's index of the caret position `pos`, and back.
        int Index(qsizetype pos) const;
        qsizetype Pos(int index) const;
        QTextLine Line() const { return layout->lineAt(0); }
        int X(qsizetype pos) const { return qRound(Line().cursorToX(Index(pos))); }
    };
    Laid Lay(const TextRows::Row& row, bool preedit = false) const;
    // The marks of what will not survive in `laid`'s row, as its layout indexes them.
    void AddMarks(const Laid& laid, QList<QTextLayout::FormatRange>& formats) const;
    // The caret position in `row` nearest to `x` pixels from its left edge.
    qsizetype Hit(const TextRows::Row& row, int x) const;
    // The character under a point of the viewport; -1 where there is none.
    qsizetype CharacterAt(QPoint point) const;
    // Where the caret shows in the viewport, after any pre-edit text's own caret.
    QRect CaretRect() const;

    // Every change of the text goes through here and into the history.
    void Replace(qsizetype from, qsizetype to, const QString& inserted,
                 EditHistory::Run run = EditHistory::Run::None);
    void Insert(const QString& inserted, EditHistory::Run run = EditHistory::Run::None) {
        Replace(From(), To(), inserted, run);
    }
    // Deletes the selection, or else what lies between the caret and `other`.
    void DeleteTo(qsizetype other);
    // After every change of the text: lay out again, keep the caret in view, tell others.
    void TextEdited(qsizetype at, const QString& removed, const QString& inserted);
    // Tells assistive tools that `removed` at `at` gave way to `inserted`.
    void Announce(qsizetype at, const QString& removed, const QString& inserted);
    void MoveCaret(qsizetype pos, bool select);
    void ShareSelection() const;
    void RestartBlink();

    void Relayout();
    void EnsureScrollRange();
    TextRows::Row RowsOn(qsizetype rowStart, qsizetype count) const;
    void ScrollTo(qsizetype rowStart);
    void SyncScrollBar();
    void OnScrollAction(int action);
    void OnScrolled(int value);

    QString text_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    qsizetype top_ = 0;
    qsizetype maxTop_ = 0;
    bool rangeStale_ = true;
    bool settingBar_ = false;
    int wantedX_ = -1;
    int wheelDelta_ = 0;
    bool dragging_ = false;
    bool caretOn_ = true;
    QBasicTimer blink_;
    QString preedit_;
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;
    TextGlyphs glyphs_;
    TextRows rows_{&glyphs_};
    EditHistory history_;
};

}  // namespace zarvik
