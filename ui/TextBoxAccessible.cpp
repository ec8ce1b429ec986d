#include "TextBoxAccessible.h"

#include <QScrollBar>

#include "TextBox.h"

namespace zarvik {
namespace {

QAccessibleInterface* Make(const QString& className, QObject* object) {
    auto* box = qobject_cast<TextBox*>(object);
    if (className == QLatin1String("zarvik::TextBox") && box != nullptr)
        return new TextBoxAccessible(box);
    return nullptr;
}

}  // namespace

TextBoxAccessible::TextBoxAccessible(TextBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

void TextBoxAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Make);
        return true;
    }();
    (void)installed;
}

TextBox* TextBoxAccessible::box() const { return qobject_cast<TextBox*>(widget()); }

QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString TextBoxAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) return box()->toPlainText();
    return QAccessibleWidget::text(kind);
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || box()->caret() == box()->anchor()) return;
    *startOffset = static_cast<int>(std::min(box()->caret(), box()->anchor()));
    *endOffset = static_cast<int>(std::max(box()->caret(), box()->anchor()));
}

int TextBoxAccessible::selectionCount() const { return box()->caret() != box()->anchor() ? 1 : 0; }

void TextBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) box()->select(box()->caret(), box()->caret());
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) box()->select(startOffset, endOffset);
}

int TextBoxAccessible::cursorPosition() const { return static_cast<int>(box()->caret()); }

void TextBoxAccessible::setCursorPosition(int position) { box()->select(position, position); }

QString TextBoxAccessible::text(int startOffset, int endOffset) const {
    return box()->toPlainText().mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const {
    return static_cast<int>(box()->toPlainText().size());
}

QRect TextBoxAccessible::characterRect(int offset) const {
    const QRect local = box()->characterRect(offset);
    if (local.isNull()) return {};
    return {box()->viewport()->mapToGlobal(local.topLeft()), local.size()};
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return static_cast<int>(box()->positionAt(box()->viewport()->mapFromGlobal(point)));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    box()->ensureShown(startIndex);
}

QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

}  // namespace zarvik
