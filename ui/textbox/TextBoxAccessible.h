// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <optional>
#include <utility>

namespace zarvik {

class TextBox;

// What a screen reader learns of the message text box: an editable, multi-line text with
// its caret and selection, read piece by piece rather than megabytes at once. Its value is
// the row that holds the caret, not the whole text.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TextBoxAccessible(TextBox* box);

    // Installed once; gives every TextBox this interface.
    static void Install();

    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // The pieces a screen reader reads by; Qt's own versions would copy the whole text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

  private:
    TextBox* box() const;
    // An offset as the text interface gives it, where -1 stands for the end of the text and
    // -2 for the caret; none for one outside the text.
    std::optional<int> Offset(int offset) const;
    // The piece of the given kind that holds `offset`, as [start, end); at the end of the
    // text, an empty one there, or the last row or paragraph.
    std::pair<int, int> Piece(QAccessible::TextBoundaryType type, int offset) const;
    // The text of `piece`, with its ends; none for (-1, -1), which says there is no such offset.
    QString Give(std::pair<int, int> piece, int* startOffset, int* endOffset) const;
};

}  // namespace zarvik
