#include "TextBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "TextBoxAccessible.h"
#include "TextMarks.h"

namespace zarvik {
namespace {

constexpr int kMargin = 3;
// What an input method gets to see around the caret; a whole message may be megabytes.
constexpr qsizetype kSurroundingReach = 512;

// How far around the caret word boundaries are looked for; a paragraph may be megabytes.
constexpr qsizetype kWordReach = 1024;

// The word boundaries of the stretch of `text` around `pos`, its ends counted as ones.
std::vector<qsizetype> WordBoundaries(const QString& text, qsizetype pos) {
    const qsizetype from = std::max<qsizetype>(0, pos - kWordReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.mid(from, 2 * kWordReach));
    std::vector<qsizetype> found;
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) found.push_back(from + at);
    return found;
}

// Word moves stop where a word or a punctuation mark starts, never inside blank room.
bool StartsAWord(const QString& text, qsizetype at) {
    return at == text.size() || !text[at].isSpace();
}

// Typed text that is a control character (Escape, a stray Ctrl+letter) is not text.
bool IsTypedText(const QString& text) {
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar ch) {
        return ch.category() == QChar::Other_Control;
    });
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QAbstractScrollArea(parent), glyphs_(font()) {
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TextBox::OnScrolled);
    Relayout();
}

void TextBox::setPlainText(const QString& text) {
    const QString before = std::exchange(text_, text);
    caret_ = anchor_ = top_ = 0;
    wantedX_ = -1;
    history_.Clear();
    // The first row always starts at 0; nothing else needs measuring until it is shown.
    rows_.Reset(text_, WrapWidth());
    rangeStale_ = true;
    viewport()->update();
    Announce(0, before, text_);
    Q_EMIT textChanged();
}

void TextBox::replaceAllAsOneStep(const QString& text) {
    EditHistory::Edit edit{0, text_, text, caret_, anchor_};
    // Replacing the whole text the cheap way forgets the history; this edit keeps it.
    EditHistory kept = std::move(history_);
    setPlainText(text);
    history_ = std::move(kept);
    history_.Record(std::move(edit), EditHistory::Run::None);
}

QString TextBox::selectedText() const { return text_.mid(From(), To() - From()); }

void TextBox::select(qsizetype anchor, qsizetype caret) {
    wantedX_ = -1;
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    MoveCaret(caret, true);
}

void TextBox::undo() {
    const auto edit = history_.Undo();
    if (!edit) return;
    text_.replace(edit->at, edit->inserted.size(), edit->removed);
    caret_ = edit->caretBefore;
    anchor_ = edit->anchorBefore;
    TextEdited(edit->at, edit->inserted, edit->removed);
}

void TextBox::redo() {
    const auto edit = history_.Redo();
    if (!edit) return;
    text_.replace(edit->at, edit->removed.size(), edit->inserted);
    caret_ = anchor_ = edit->at + edit->inserted.size();
    TextEdited(edit->at, edit->removed, edit->inserted);
}

void TextBox::cut() {
    if (!HasSelection()) return;
    copy();
    Insert(QString());
}

void TextBox::copy() const {
    if (HasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void TextBox::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty()) Insert(pasted);
}

void TextBox::Replace(qsizetype from, qsizetype to, const QString& inserted, EditHistory::Run run) {
    EditHistory::Edit edit{from, text_.mid(from, to - from), inserted, caret_, anchor_};
    text_.replace(from, to - from, inserted);
    caret_ = anchor_ = from + inserted.size();
    TextEdited(from, edit.removed, inserted);
    history_.Record(std::move(edit), run);
}

void TextBox::DeleteTo(qsizetype other) {
    if (HasSelection())
        Insert(QString());
    else if (other != caret_)
        Replace(std::min(caret_, other), std::max(caret_, other), QString());
}

void TextBox::TextEdited(qsizetype at, const QString& removed, const QString& inserted) {
    wantedX_ = -1;
    Relayout();
    ensureShown(caret_);
    RestartBlink();
    Announce(at, removed, inserted);
    Q_EMIT textChanged();
}

void TextBox::Announce(qsizetype at, const QString& removed, const QString& inserted) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, static_cast<int>(at), removed, inserted);
    QAccessible::updateAccessibility(&event);
}

void TextBox::MoveCaret(qsizetype pos, bool select) {
    caret_ = std::clamp<qsizetype>(pos, 0, text_.size());
    if (!select) anchor_ = caret_;
    history_.Seal();
    ensureShown(caret_);
    RestartBlink();
    if (select) ShareSelection();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(caret_));
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selected(this, static_cast<int>(From()),
                                               static_cast<int>(To()));
        QAccessible::updateAccessibility(&selected);
    }
}

void TextBox::ShareSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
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

int TextBox::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TextBox::WrapWidth() const { return viewport()->width() - 2 * kMargin - 1; }

int TextBox::FullRows() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / RowHeight());
}

qsizetype TextBox::positionAt(QPoint point) const {
    const int y = point.y() - kMargin;
    const int steps = y < 0 ? -1 - (-y - 1) / RowHeight() : y / RowHeight();
    const TextRows::Row row = RowsOn(top_, steps);
    return Hit(row, point.x() - kMargin);
}

QRect TextBox::characterRect(qsizetype pos) const {
    TextRows::Row row = rows_.RowAt(top_);
    for (int k = 0; k <= FullRows(); ++k) {
        if (row.Shows(pos)) {
            const Laid laid = Lay(row);
            const int x = laid.X(pos);
            const int width =
                pos < row.end
                    ? laid.X(laid.Pos(laid.layout->nextCursorPosition(laid.Index(pos)))) - x
                    : 1;
            return {kMargin + x, kMargin + k * RowHeight(), std::max(1, width), RowHeight()};
        }
        if (row.last()) break;
        row = rows_.Below(row);
    }
    return {};
}

QRect TextBox::CaretRect() const {
    const QRect at = characterRect(caret_);
    if (at.isNull() || preedit_.isEmpty()) return at;
    const Laid laid = Lay(rows_.RowOf(caret_), true);
    const int x = qRound(laid.Line().cursorToX(laid.preeditAt + preeditCursor_));
    return {kMargin + x, at.y(), 1, at.height()};
}

int TextBox::Laid::Index(qsizetype pos) const {
    const int index = static_cast<int>(pos - row.start);
    return preeditAt >= 0 && index > preeditAt ? index + preeditSize : index;
}

qsizetype TextBox::Laid::Pos(int index) const {
    if (preeditAt >= 0 && index > preeditAt) index = std::max(preeditAt, index - preeditSize);
    return row.start + index;
}

// Marks sit on the text they mark, on either side of any pre-edit text.
void TextBox::AddMarks(const Laid& laid, QList<QTextLayout::FormatRange>& formats) const {
    const int at = laid.preeditAt;
    for (QTextLayout::FormatRange mark : TextMarks::Ranges(text_, laid.row.start, laid.row.end)) {
        const int end = mark.start + mark.length;
        if (at > mark.start && at < end) {
            formats.append({mark.start, at - mark.start, mark.format});
            mark.start = at;
            mark.length = end - at;
        }
        if (at >= 0 && mark.start >= at) mark.start += laid.preeditSize;
        formats.append(mark);
    }
}

TextBox::Laid TextBox::Lay(const TextRows::Row& row, bool preedit) const {
    Laid laid{row, nullptr};
    QList<QTextLayout::FormatRange> formats;
    if (preedit && !preedit_.isEmpty() && row.Shows(caret_)) {
        laid.preeditAt = static_cast<int>(caret_ - row.start);
        laid.preeditSize = static_cast<int>(preedit_.size());
        for (QTextLayout::FormatRange range : preeditFormats_) {
            range.start += laid.preeditAt;
            formats.append(range);
        }
    }
    AddMarks(laid, formats);
    laid.layout = glyphs_.Layout(TextGlyphs::DisplayCopy(text_, row.start, row.end),
                                 laid.preeditAt >= 0 ? preedit_ : QString(),
                                 std::max(0, laid.preeditAt), formats);
    return laid;
}

qsizetype TextBox::Hit(const TextRows::Row& row, int x) const {
    const Laid laid = Lay(row);
    const qsizetype pos = laid.Pos(laid.Line().xToCursor(x, QTextLine::CursorBetweenCharacters));
    // Past a wrapped row's end the caret would show on the next row: stay on this one.
    if (row.next == row.end && pos >= row.end && row.end > row.start)
        return laid.Pos(laid.layout->previousCursorPosition(laid.Index(row.end)));
    return std::min(pos, row.end);
}

qsizetype TextBox::CharacterAt(QPoint point) const {
    const int y = point.y() - kMargin;
    if (y < 0) return -1;
    TextRows::Row row = rows_.RowAt(top_);
    for (int k = y / RowHeight(); k > 0; --k) {
        if (row.last()) return -1;
        row = rows_.Below(row);
    }
    const Laid laid = Lay(row, true);
    const int x = point.x() - kMargin;
    if (x < 0 || x >= laid.Line().naturalTextWidth()) return -1;
    const int index = laid.Line().xToCursor(x, QTextLine::CursorOnCharacter);
    if (laid.preeditAt >= 0 && index >= laid.preeditAt && index < laid.preeditAt + laid.preeditSize)
        return -1;  // over text still being composed
    const qsizetype pos = laid.Pos(index);
    return pos < row.end ? pos : -1;
}

QList<std::pair<qsizetype, qsizetype>> TextBox::marksInView() const {
    QList<std::pair<qsizetype, qsizetype>> marks;
    TextRows::Row row = rows_.RowAt(top_);
    for (int y = kMargin;; y += RowHeight()) {
        const Laid laid = Lay(row, true);
        for (const QTextLayout::FormatRange& range : laid.layout->formats())
            if (TextMarks::IsMark(range.format))
                marks.append({laid.Pos(range.start), laid.Pos(range.start + range.length)});
        if (row.last() || y + RowHeight() >= viewport()->height()) break;
        row = rows_.Below(row);
    }
    return marks;
}

// ---- Layout and scrolling ----

void TextBox::Relayout() {
    rows_.Reset(text_, WrapWidth());
    top_ = rows_.RowOf(std::min(top_, text_.size())).start;
    rangeStale_ = true;
    viewport()->update();
}

TextRows::Row TextBox::RowsOn(qsizetype rowStart, qsizetype count) const {
    TextRows::Row row = rows_.RowAt(rowStart);
    for (; count > 0 && !row.last(); --count) row = rows_.Below(row);
    for (; count < 0 && row.start > 0; ++count) row = rows_.Above(row);
    return row;
}

void TextBox::EnsureScrollRange() {
    if (!rangeStale_) return;
    rangeStale_ = false;
    // Scrolled to the end, the last row sits at the bottom of the view.
    TextRows::Row row = rows_.Last();
    for (int k = 1; k < FullRows() && row.start > 0; ++k) row = rows_.Above(row);
    maxTop_ = row.start;
    if (top_ > maxTop_) top_ = maxTop_;
    SyncScrollBar();
}

void TextBox::SyncScrollBar() {
    const TextRows::Row below = RowsOn(top_, FullRows());
    const qsizetype shown =
        std::max<qsizetype>(1, (below.last() ? text_.size() : below.start) - top_);
    QScrollBar* bar = verticalScrollBar();
    settingBar_ = true;
    bar->setRange(0, static_cast<int>(maxTop_));
    bar->setPageStep(static_cast<int>(shown));
    bar->setSingleStep(static_cast<int>(std::max<qsizetype>(1, shown / FullRows())));
    bar->setValue(static_cast<int>(top_));
    settingBar_ = false;
}

void TextBox::ScrollTo(qsizetype rowStart) {
    EnsureScrollRange();
    top_ = std::min(rowStart, maxTop_);
    SyncScrollBar();
    viewport()->update();
}

void TextBox::ensureShown(qsizetype pos) {
    EnsureScrollRange();
    const TextRows::Row shown = rows_.RowOf(pos);
    if (shown.start <= top_) {
        ScrollTo(shown.start);
        return;
    }
    TextRows::Row row = rows_.RowAt(top_);
    for (int k = 1; k < FullRows() && !row.last(); ++k) {
        row = rows_.Below(row);
        if (row.start == shown.start) return;
    }
    if (row.start >= shown.start) return;
    ScrollTo(RowsOn(shown.start, 1 - FullRows()).start);
}

void TextBox::OnScrollAction(int action) {
    const int page = std::max(1, FullRows() - 1);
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
            return;  // a drag lands wherever it lands: see OnScrolled
    }
    EnsureScrollRange();
    verticalScrollBar()->setSliderPosition(
        static_cast<int>(std::min(RowsOn(top_, rows).start, maxTop_)));
}

void TextBox::OnScrolled(int value) {
    if (settingBar_) return;
    top_ = rows_.RowOf(value).start;
    viewport()->update();
}

// ---- Events ----

void TextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        glyphs_ = TextGlyphs(font());
        Relayout();
    } else if (event->type() == QEvent::EnabledChange) {
        RestartBlink();
    }
}

bool TextBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const qsizetype at = CharacterAt(help->pos());
    const QString why = at < 0 ? QString() : TextMarks::Why(TextMarks::LossAt(text_, at));
    if (why.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), why, viewport(), characterRect(at));
    return true;
}

void TextBox::paintEvent(QPaintEvent* /*event*/) {
    EnsureScrollRange();
    QPainter painter(viewport());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor ink = palette().color(group, QPalette::Text);
    const QColor selectedInk = palette().color(group, QPalette::HighlightedText);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const int height = RowHeight();
    const int ascent = fontMetrics().ascent();
    const bool showCaret = hasFocus() && isEnabled() && caretOn_;

    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(highlight);
    selectedFormat.setForeground(selectedInk);
    painter.setPen(ink);

    int y = kMargin;
    TextRows::Row row = rows_.RowAt(top_);
    for (;;) {
        const qsizetype from = std::clamp(From(), row.start, row.end);
        const qsizetype to = std::clamp(To(), row.start, row.end);
        Laid laid = Lay(row, true);
        QList<QTextLayout::FormatRange> selection;
        if (to > from)
            selection.append({laid.Index(from), laid.Index(to) - laid.Index(from), selectedFormat});
        // Rows line up on one baseline whatever fallback fonts their symbols come from.
        const QPointF origin(kMargin, y + ascent - laid.Line().ascent());
        laid.layout->draw(&painter, origin, selection);
        const int x = qRound(laid.Line().naturalTextWidth());
        // A selected line break shows as a little selected room after the row.
        if (!row.last() && row.next > row.end && row.end >= From() && row.end < To())
            painter.fillRect(kMargin + x, y, fontMetrics().averageCharWidth(), height, highlight);
        if (showCaret && row.Shows(caret_)) {
            const int index =
                laid.preeditAt >= 0 ? laid.preeditAt + preeditCursor_ : laid.Index(caret_);
            painter.fillRect(kMargin + qRound(laid.Line().cursorToX(index)), y, 1, height, ink);
        }
        y += height;
        if (row.last() || y >= viewport()->height()) break;
        row = rows_.Below(row);
    }
}

qsizetype TextBox::Target(Move move) {
    const qsizetype size = text_.size();
    switch (move) {
        case Move::NextChar: {
            // By whole characters as the layout sees them: a letter with its marks is one.
            const TextRows::Row row = rows_.RowOf(caret_);
            if (caret_ == row.end) return std::min(caret_ + 1, size);  // over a line feed
            const Laid laid = Lay(row);
            return laid.Pos(laid.layout->nextCursorPosition(laid.Index(caret_)));
        }
        case Move::PreviousChar: {
            if (caret_ == 0) return 0;
            const TextRows::Row row = rows_.RowOf(caret_);
            if (caret_ > row.start) {
                const Laid laid = Lay(row);
                return laid.Pos(laid.layout->previousCursorPosition(laid.Index(caret_)));
            }
            const TextRows::Row above = rows_.Above(row);
            if (above.next > above.end) return caret_ - 1;  // over a line feed
            const Laid laid = Lay(above);
            return laid.Pos(laid.layout->previousCursorPosition(laid.Index(above.end)));
        }
        case Move::NextWord: {
            for (const qsizetype at : WordBoundaries(text_, caret_))
                if (at > caret_ && StartsAWord(text_, at)) return at;
            return std::min(size, caret_ + kWordReach);
        }
        case Move::PreviousWord: {
            const std::vector<qsizetype> found = WordBoundaries(text_, caret_);
            for (auto at = found.rbegin(); at != found.rend(); ++at)
                if (*at < caret_ && StartsAWord(text_, *at)) return *at;
            return std::max<qsizetype>(0, caret_ - kWordReach);
        }
        case Move::RowStart:
            return rows_.RowOf(caret_).start;
        case Move::RowEnd: {
            const TextRows::Row row = rows_.RowOf(caret_);
            if (row.next != row.end || row.end == row.start) return row.end;
            // At a wrapped row's very end the caret would show on the row below.
            const Laid laid = Lay(row);
            return laid.Pos(laid.layout->previousCursorPosition(laid.Index(row.end)));
        }
        case Move::TextStart:
            return 0;
        case Move::TextEnd:
            return size;
        case Move::RowBelow:
        case Move::RowAbove:
        case Move::PageBelow:
        case Move::PageAbove: {
            const bool down = move == Move::RowBelow || move == Move::PageBelow;
            const bool page = move == Move::PageBelow || move == Move::PageAbove;
            const TextRows::Row from = rows_.RowOf(caret_);
            if (wantedX_ < 0) wantedX_ = Lay(from).X(caret_);
            const qsizetype count =
                qsizetype{page ? std::max(1, FullRows() - 1) : 1} * (down ? 1 : -1);
            const TextRows::Row to = RowsOn(from.start, count);
            if (page) ScrollTo(RowsOn(top_, count).start);
            if (to.start == from.start) return down ? size : 0;
            return Hit(to, wantedX_);
        }
    }
    return caret_;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    struct Motion {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
    static constexpr std::array<Motion, 24> kMotions = {{
        {QKeySequence::MoveToNextChar, Move::NextChar, false},
        {QKeySequence::SelectNextChar, Move::NextChar, true},
        {QKeySequence::MoveToPreviousChar, Move::PreviousChar, false},
        {QKeySequence::SelectPreviousChar, Move::PreviousChar, true},
        {QKeySequence::MoveToNextWord, Move::NextWord, false},
        {QKeySequence::SelectNextWord, Move::NextWord, true},
        {QKeySequence::MoveToPreviousWord, Move::PreviousWord, false},
        {QKeySequence::SelectPreviousWord, Move::PreviousWord, true},
        {QKeySequence::MoveToStartOfLine, Move::RowStart, false},
        {QKeySequence::SelectStartOfLine, Move::RowStart, true},
        {QKeySequence::MoveToEndOfLine, Move::RowEnd, false},
        {QKeySequence::SelectEndOfLine, Move::RowEnd, true},
        {QKeySequence::MoveToNextLine, Move::RowBelow, false},
        {QKeySequence::SelectNextLine, Move::RowBelow, true},
        {QKeySequence::MoveToPreviousLine, Move::RowAbove, false},
        {QKeySequence::SelectPreviousLine, Move::RowAbove, true},
        {QKeySequence::MoveToNextPage, Move::PageBelow, false},
        {QKeySequence::SelectNextPage, Move::PageBelow, true},
        {QKeySequence::MoveToPreviousPage, Move::PageAbove, false},
        {QKeySequence::SelectPreviousPage, Move::PageAbove, true},
        {QKeySequence::MoveToStartOfDocument, Move::TextStart, false},
        {QKeySequence::SelectStartOfDocument, Move::TextStart, true},
        {QKeySequence::MoveToEndOfDocument, Move::TextEnd, false},
        {QKeySequence::SelectEndOfDocument, Move::TextEnd, true},
    }};
    for (const Motion& motion : kMotions) {
        if (!event->matches(motion.key)) continue;
        const bool vertical = motion.move == Move::RowBelow || motion.move == Move::RowAbove ||
                              motion.move == Move::PageBelow || motion.move == Move::PageAbove;
        // A run of Up and Down keeps to the column it started from.
        if (!vertical) wantedX_ = -1;
        qsizetype target = Target(motion.move);
        // Left or Right without Shift first drops a selection, at the side it points to.
        if (HasSelection() && !motion.select && motion.move == Move::NextChar) target = To();
        if (HasSelection() && !motion.select && motion.move == Move::PreviousChar) target = From();
        MoveCaret(target, motion.select);
        return;
    }

    wantedX_ = -1;
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        DeleteTo(Target(Move::NextWord));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        DeleteTo(Target(Move::PreviousWord));
    } else if (event->matches(QKeySequence::Delete)) {
        DeleteTo(Target(Move::NextChar));
    } else if (event->key() == Qt::Key_Backspace) {
        // Backspace takes back one code at a time, so that a mark typed in error goes alone.
        if (HasSelection())
            Insert(QString());
        else if (caret_ > 0)
            Replace(TextGlyphs::Previous(text_, caret_), caret_, QString(),
                    EditHistory::Run::Erasing);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        Insert(QStringLiteral("\n"), EditHistory::Run::Typing);
    } else if (IsTypedText(event->text()) && !(event->modifiers() & Qt::ControlModifier)) {
        Insert(event->text(), EditHistory::Run::Typing);
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    const qsizetype pos = positionAt(event->position().toPoint());
    wantedX_ = -1;
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        MoveCaret(pos, event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        const QString shared = QGuiApplication::clipboard()->text(QClipboard::Selection);
        MoveCaret(pos, false);
        if (!shared.isEmpty()) Insert(shared);
    }
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the top or bottom edge carries the text along, a row at a time.
    if (point.y() < 0) ScrollTo(RowsOn(top_, -1).start);
    if (point.y() > viewport()->height()) ScrollTo(RowsOn(top_, 1).start);
    MoveCaret(positionAt(point), true);
}

void TextBox::mouseReleaseEvent(QMouseEvent* /*event*/) { dragging_ = false; }

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    qsizetype pos = positionAt(event->position().toPoint());
    // Past the end of the text the word before it is meant.
    if (pos == text_.size() && pos > 0) --pos;
    const std::vector<qsizetype> found = WordBoundaries(text_, pos);
    const auto end = std::upper_bound(found.begin(), found.end(), pos);
    if (end == found.begin() || end == found.end()) return;
    anchor_ = *(end - 1);
    MoveCaret(*end, true);
}

void TextBox::wheelEvent(QWheelEvent* event) {
    wheelDelta_ += event->angleDelta().y();
    const int perNotch = QApplication::wheelScrollLines();
    const int rows = wheelDelta_ * perNotch / 120;
    if (rows != 0) {
        wheelDelta_ -= rows * 120 / perNotch;
        ScrollTo(RowsOn(top_, -rows).start);
    }
    event->accept();
}

void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

// The caret follows the pointer, to show where the text will land.
void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    MoveCaret(positionAt(event->position().toPoint()), false);
    event->acceptProposedAction();
}

void TextBox::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    MoveCaret(positionAt(event->position().toPoint()), false);
    Insert(event->mimeData()->text());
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
    add(tr("&Undo"), QKeySequence::Undo, history_.canUndo(), &TextBox::undo);
    add(tr("&Redo"), QKeySequence::Redo, history_.canRedo(), &TextBox::redo);
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, HasSelection(), &TextBox::cut);
    add(tr("&Copy"), QKeySequence::Copy, HasSelection(), &TextBox::copy);
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        &TextBox::paste);
    add(tr("Delete"), QKeySequence::Delete, HasSelection(), [this] { Insert(QString()); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !text_.isEmpty(), &TextBox::selectAll);
    menu.exec(event->globalPos());
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preeditFormats_.append({attribute.start, attribute.length, format});
        }
    }
    // Text being composed is underlined unless the input method says how to show it.
    if (preeditFormats_.isEmpty() && !preedit_.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        preeditFormats_.append({0, static_cast<int>(preedit_.size()), underlined});
    }
    if (!event->commitString().isEmpty()) {
        Insert(event->commitString(), EditHistory::Run::Typing);
    } else {
        ensureShown(caret_);
        RestartBlink();
    }
    event->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype from = std::max<qsizetype>(0, caret_ - kSurroundingReach);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImFont:
            return font();
        case Qt::ImCursorRectangle:
            return CaretRect();
        case Qt::ImCursorPosition:
            return static_cast<int>(caret_ - from);
        case Qt::ImAnchorPosition:
            return static_cast<int>(
                std::clamp(anchor_ - from, qsizetype{0}, 2 * kSurroundingReach));
        case Qt::ImSurroundingText:
            return text_.mid(from, 2 * kSurroundingReach);
        case Qt::ImCurrentSelection:
            return selectedText().left(2 * kSurroundingReach);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace zarvik
