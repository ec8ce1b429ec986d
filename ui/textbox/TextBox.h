// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <utility>

#include "TextControl.h"

namespace zarvik {

// The message text box: a plain-text field that takes megabytes in one go. It keeps the
// text as one string and lays out only the rows in view, so putting in a long message
// costs about as much as copying it, and every code a message can hold, control
// characters included, comes back out of it unchanged.
//
// It edits as users expect of a text field: typing, selecting with keys and mouse, the
// clipboard (and the X11 selection), dropped text, undo and redo, a context menu and input methods.
// Tab moves the focus on, since the window's focus order runs through it.
//
// The editing itself is TextControl's; the box paints it, keeps the scroll bar, the caret's
// blinking and the pointer, and hands it keys, clicks, drops and the input method's text.
class TextBox : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr);

    QString toPlainText() const { return control_.text(); }
    // Replaces the whole text, puts the caret at its start and forgets the undo history.
    void setPlainText(const QString& text) { control_.SetText(text); }
    void clear() { setPlainText(QString()); }
    // Replaces the whole text as one edit that Undo takes back whole, with the history before it
    // kept; the caret goes to the start.
    void replaceAllAsOneStep(const QString& text) { control_.ReplaceAllAsOneStep(text); }

    qsizetype caret() const { return control_.caret(); }
    qsizetype anchor() const { return control_.anchor(); }
    QString selectedText() const { return control_.SelectedText(); }
    // The first row in view, as the position where it starts.
    qsizetype firstShown() const { return control_.top(); }
    void select(qsizetype anchor, qsizetype caret) { control_.Select(anchor, caret); }
    // The caret position nearest to a point of the viewport.
    qsizetype positionAt(QPoint point) const;
    // Where the character at `pos` sits in the viewport; empty when it is out of view.
    QRect characterRect(qsizetype pos) const;
    // Scrolls as little as needed to bring the row of `pos` into view.
    void ensureShown(qsizetype pos) { control_.EnsureShown(pos); }
    // The row that shows a caret at `pos`.
    TextRows::Row rowOf(qsizetype pos) const { return control_.RowOf(pos); }
    // Text an input method is composing, shown at the caret but not yet part of the text.
    QString preeditText() const { return control_.preedit().text; }
    // The stretches [from, to) of the rows in view that are marked as text that will not
    // survive APPLY, as laid out for drawing.
    QList<std::pair<qsizetype, qsizetype>> marksInView() const { return control_.MarksInView(); }
    // Whether those marks, and their tooltips, show; they do at first. Off while the text
    // goes in some other way than as Windows-1252 codes, where they would point at no loss.
    bool marksShown() const { return control_.MarksShown(); }
    void setMarksShown(bool shown) { control_.SetMarksShown(shown); }

  public Q_SLOTS:
    void selectAll() { control_.SelectAll(); }
    void undo() { control_.Undo(); }
    void redo() { control_.Redo(); }
    void cut() { control_.Cut(); }
    void copy() const { control_.Copy(); }
    void paste() { control_.Paste(); }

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
    // The control's room: the viewport less the margins.
    QSize Room() const;
    // A rectangle of the control's room, in the viewport; empty stays empty.
    static QRect InViewport(QRect rect);
    // The caret position under a point of the viewport, once any text being composed is in.
    qsizetype CommittedPositionAt(QPoint point);

    void OnEdited(qsizetype at, const QString& removed, const QString& inserted);
    void OnCaretMoved();
    void OnScrolled();
    void RestartBlink();
    void SyncScrollBar();
    void OnScrollAction(int action);
    void OnBarMoved(int value);

    TextControl control_;
    bool settingBar_ = false;
    bool followingBar_ = false;
    int wheelDelta_ = 0;
    bool dragging_ = false;
    bool caretOn_ = true;
    QBasicTimer blink_;
};

}  // namespace zarvik
