// SPDX-License-Identifier: GPL-3.0-or-later
// The message text box: a plain-text field that takes megabytes in one go.
#include "TextBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QToolTip>
#include <algorithm>

#include "TextBoxAccessible.h"
#include "TextKeys.h"
#include "TextMarks.h"

namespace zarvik {
namespace {

constexpr int kMargin = 3;

}  // namespace

TextBox::TextBox(QWidget* parent) : QAbstractScrollArea(parent), control_(font()) {
    TextBoxAccessible::Install();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setAcceptDrops(true);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextBox::OnScrollAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TextBox::OnBarMoved);
    // A drag to the end may have found the end elsewhere than the bar's range had it.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, &TextBox::SyncScrollBar);
    connect(&control_, &TextControl::edited, this, &TextBox::OnEdited);
    connect(&control_, &TextControl::caretMoved, this, &TextBox::OnCaretMoved);
    connect(&control_, &TextControl::scrolled, this, &TextBox::OnScrolled);
    connect(&control_, &TextControl::updateNeeded, viewport(), qOverload<>(&QWidget::update));
    // The input method would otherwise go on composing text that is already in.
    connect(&control_, &TextControl::compositionEnded, this, [this] {
        if (hasFocus()) QGuiApplication::inputMethod()->reset();
    });
    control_.SetRoom(Room());
}

// ---- What the control tells ----

void TextBox::OnEdited(qsizetype at, const QString& removed, const QString& inserted) {
    RestartBlink();
    // Tells assistive tools that `removed` at `at` gave way to `inserted`.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, static_cast<int>(at), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT textChanged();
}

void TextBox::OnCaretMoved() {
    RestartBlink();
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent moved(this, static_cast<int>(control_.caret()));
    QAccessible::updateAccessibility(&moved);
    QAccessibleTextSelectionEvent selected(this, static_cast<int>(control_.From()),
                                           static_cast<int>(control_.To()));
    QAccessible::updateAccessibility(&selected);
}

void TextBox::OnScrolled() {
    // While the slider is dragged, it stays where the pointer puts it.
    if (!followingBar_) SyncScrollBar();
    viewport()->update();
}

void TextBox::RestartBlink() {
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && isEnabled() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

// ---- Geometry ----

QSize TextBox::Room() const { return viewport()->size() - QSize(2 * kMargin, 2 * kMargin); }

QRect TextBox::InViewport(QRect rect) {
    return rect.isNull() ? rect : rect.translated(kMargin, kMargin);
}

qsizetype TextBox::positionAt(QPoint point) const {
    return control_.PositionAt(point - QPoint(kMargin, kMargin));
}

QRect TextBox::characterRect(qsizetype pos) const {
    return InViewport(control_.CharacterRect(pos));
}

qsizetype TextBox::CommittedPositionAt(QPoint point) {
    control_.CommitPreedit();
    return positionAt(point);
}

// ---- The scroll bar ----

void TextBox::SyncScrollBar() {
    const qsizetype shown = control_.ShownLength();
    QScrollBar* bar = verticalScrollBar();
    settingBar_ = true;
    bar->setRange(0, static_cast<int>(control_.MaxTop()));
    bar->setPageStep(static_cast<int>(shown));
    bar->setSingleStep(static_cast<int>(std::max<qsizetype>(1, shown / control_.FullRows())));
    bar->setValue(static_cast<int>(control_.top()));
    settingBar_ = false;
}

void TextBox::OnScrollAction(int action) {
    const int page = std::max(1, control_.FullRows() - 1);
    qsizetype rows = 0;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            rows = 1;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            rows = -1;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            rows = page;
            break;
        case QAbstractSlider::SliderPageStepSub:
            rows = -page;
            break;
        default:
            return;  // a drag lands wherever it lands: see OnBarMoved
    }
    // The control knows where the end is better than the bar's range may.
    control_.ScrollRows(rows);
    verticalScrollBar()->setSliderPosition(static_cast<int>(control_.top()));
}

void TextBox::OnBarMoved(int value) {
    if (settingBar_) return;
    control_.EnsureScrollRange();
    followingBar_ = true;
    // The bar's end is the text's end, even where its range is an estimate short of it.
    const qsizetype at = value >= verticalScrollBar()->maximum() ? control_.text().size() : value;
    control_.ScrollTo(control_.RowOf(at).start);
    followingBar_ = false;
}

// ---- Events ----

void TextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    control_.SetRoom(Room());
}

void TextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        control_.SetFont(font());
    else if (event->type() == QEvent::EnabledChange)
        RestartBlink();
}

bool TextBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const qsizetype at = control_.CharacterAt(help->pos() - QPoint(kMargin, kMargin));
    const QString why = at < 0 || !control_.MarksShown()
                            ? QString()
                            : TextMarks::Why(TextMarks::LossAt(control_.text(), at));
    if (why.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), why, viewport(), characterRect(at));
    return true;
}

void TextBox::paintEvent(QPaintEvent* /*event*/) {
    control_.EnsureScrollRange();
    QPainter painter(viewport());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor ink = palette().color(group, QPalette::Text);
    const QColor selectedInk = palette().color(group, QPalette::HighlightedText);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const int height = control_.RowHeight();
    const int ascent = fontMetrics().ascent();
    const bool showCaret = hasFocus() && isEnabled() && caretOn_;
    const qsizetype caret = control_.caret();
    const qsizetype selectedFrom = control_.From();
    const qsizetype selectedTo = control_.To();

    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(highlight);
    selectedFormat.setForeground(selectedInk);
    painter.setPen(ink);

    int y = kMargin;
    TextRows::Row row = control_.RowAt(control_.top());
    for (;;) {
        const qsizetype from = std::clamp(selectedFrom, row.start, row.end);
        const qsizetype to = std::clamp(selectedTo, row.start, row.end);
        LaidRow laid = control_.Lay(row, true);
        QList<QTextLayout::FormatRange> selection;
        if (to > from)
            selection.append({laid.Index(from), laid.Index(to) - laid.Index(from), selectedFormat});
        // Rows line up on one baseline whatever fallback fonts their symbols come from.
        const QPointF origin(kMargin, y + ascent - laid.Line().ascent());
        laid.layout->draw(&painter, origin, selection);
        const int x = qRound(laid.Line().naturalTextWidth());
        // A selected line break shows as a little selected room after the row.
        if (!row.last() && row.next > row.end && row.end >= selectedFrom && row.end < selectedTo)
            painter.fillRect(kMargin + x, y, fontMetrics().averageCharWidth(), height, highlight);
        if (showCaret && row.Shows(caret)) {
            const int caretX = laid.CaretX(caret, control_.preedit().cursor);
            painter.fillRect(kMargin + caretX, y, 1, height, ink);
        }
        y += height;
        if (row.last() || y >= viewport()->height()) break;
        row = control_.Below(row);
    }
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    event->setAccepted(TextKeys::Apply(control_, *event));
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    const qsizetype pos = CommittedPositionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        control_.MoveCaret(pos, event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        const QString shared = QGuiApplication::clipboard()->text(QClipboard::Selection);
        control_.MoveCaret(pos, false);
        if (!shared.isEmpty()) control_.Insert(shared);
    }
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the top or bottom edge carries the text along, a row at a time.
    if (point.y() < 0) control_.ScrollRows(-1);
    if (point.y() > viewport()->height()) control_.ScrollRows(1);
    control_.MoveCaret(positionAt(point), true);
}

void TextBox::mouseReleaseEvent(QMouseEvent* /*event*/) { dragging_ = false; }

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    control_.SelectWordAt(CommittedPositionAt(event->position().toPoint()));
}

void TextBox::wheelEvent(QWheelEvent* event) {
    wheelDelta_ += event->angleDelta().y();
    const int perNotch = QApplication::wheelScrollLines();
    const int rows = wheelDelta_ * perNotch / 120;
    if (rows != 0) {
        wheelDelta_ -= rows * 120 / perNotch;
        control_.ScrollRows(-rows);
    }
    event->accept();
}

void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

// The caret follows the pointer, to show where the text will land.
void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    control_.MoveCaret(CommittedPositionAt(event->position().toPoint()), false);
    event->acceptProposedAction();
}

void TextBox::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    control_.MoveCaret(CommittedPositionAt(event->position().toPoint()), false);
    control_.Insert(event->mimeData()->text());
    event->acceptProposedAction();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    RestartBlink();
}

void TextBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
    caretOn_ = !caretOn_;
    viewport()->update();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         auto slot) {
        QAction* action = menu.addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const bool selected = control_.HasSelection();
    add(tr("&Undo"), QKeySequence::Undo, control_.CanUndo(), &TextBox::undo);
    add(tr("&Redo"), QKeySequence::Redo, control_.CanRedo(), &TextBox::redo);
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, selected, &TextBox::cut);
    add(tr("&Copy"), QKeySequence::Copy, selected, &TextBox::copy);
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        &TextBox::paste);
    add(tr("Delete"), QKeySequence::Delete, selected, [this] { control_.Insert(QString()); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !control_.text().isEmpty(), &TextBox::selectAll);
    menu.exec(event->globalPos());
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    control_.ProcessInputMethod(*event);
    RestartBlink();
    event->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImFont:
            return font();
        case Qt::ImCursorRectangle:
            return InViewport(control_.CaretRect());
        default:
            break;
    }
    const QVariant answer = control_.InputMethodQuery(query);
    return answer.isValid() ? answer : QAbstractScrollArea::inputMethodQuery(query);
}

}  // namespace zarvik
