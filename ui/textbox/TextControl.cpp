// SPDX-License-Identifier: GPL-3.0-or-later
// The message text, its caret and selection, edited without a widget.
#include "TextControl.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>
#include <vector>

#include "TextMarks.h"

namespace zarvik {
namespace {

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

bool IsVertical(TextControl::Move move) {
    using Move = TextControl::Move;
    return move == Move::RowBelow || move == Move::RowAbove || move == Move::PageBelow ||
           move == Move::PageAbove;
}

}  // namespace

TextControl::TextControl(const QFont& font, QObject* parent)
    : QObject(parent), rowHeight_(std::max(1, QFontMetrics(font).lineSpacing())), glyphs_(font) {
    Relayout();
}

// ---- The text ----

void TextControl::SetText(const QString& text) {
    DropPreedit();
    const QString before = std::exchange(text_, text);
    caret_ = anchor_ = top_ = 0;
    wantedX_ = -1;
    history_.Clear();
    // The first row always starts at 0; nothing else needs measuring until it is shown.
    rows_.Reset(text_, WrapWidth());
    rangeStale_ = true;
    Q_EMIT updateNeeded();
    Q_EMIT edited(0, before, text_);
}

void TextControl::ReplaceAllAsOneStep(const QString& text) {
    EditHistory::Edit edit{0, text_, text, caret_, anchor_};
    // Replacing the whole text the cheap way forgets the history; this edit keeps it.
    EditHistory kept = std::move(history_);
    SetText(text);
    history_ = std::move(kept);
    history_.Record(std::move(edit), EditHistory::Run::None);
}

void TextControl::Insert(const QString& inserted, EditHistory::Run run) {
    CommitPreedit();
    Replace(From(), To(), inserted, run);
}

void TextControl::DeleteTo(Move move) {
    CommitPreedit();
    if (HasSelection()) {
        Replace(From(), To(), QString());
    } else {
        const qsizetype other = Target(move);
        Replace(std::min(caret_, other), std::max(caret_, other), QString());
    }
}

void TextControl::Backspace() {
    CommitPreedit();
    if (HasSelection())
        Replace(From(), To(), QString());
    else if (caret_ > 0)
        Replace(TextGlyphs::Previous(text_, caret_), caret_, QString(), EditHistory::Run::Erasing);
}

void TextControl::Undo() {
    CommitPreedit();
    const auto edit = history_.Undo();
    if (!edit) return;
    text_.replace(edit->at, edit->inserted.size(), edit->removed);
    caret_ = edit->caretBefore;
    anchor_ = edit->anchorBefore;
    TextEdited(edit->at, edit->inserted, edit->removed);
}

void TextControl::Redo() {
    CommitPreedit();
    const auto edit = history_.Redo();
    if (!edit) return;
    text_.replace(edit->at, edit->removed.size(), edit->inserted);
    caret_ = anchor_ = edit->at + edit->inserted.size();
    TextEdited(edit->at, edit->removed, edit->inserted);
}

void TextControl::Copy() const {
    if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void TextControl::Cut() {
    CommitPreedit();
    if (!HasSelection()) return;
    Copy();
    Replace(From(), To(), QString());
}

void TextControl::Paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty()) Insert(pasted);
}

void TextControl::Replace(qsizetype from, qsizetype to, const QString& inserted,
                          EditHistory::Run run, qsizetype caretAfter) {
    if (from == to && inserted.isEmpty()) return;
    EditHistory::Edit edit{from, text_.mid(from, to - from), inserted, caret_, anchor_};
    text_.replace(from, to - from, inserted);
    caret_ = anchor_ = caretAfter < 0 ? from + inserted.size() : caretAfter;
    TextEdited(from, edit.removed, inserted);
    history_.Record(std::move(edit), run);
}

void TextControl::TextEdited(qsizetype at, const QString& removed, const QString& inserted) {
    wantedX_ = -1;
    Relayout();
    EnsureShown(caret_);
    Q_EMIT edited(at, removed, inserted);
}

// ---- Caret and selection ----

void TextControl::Select(qsizetype anchor, qsizetype caret) {
    CommitPreedit();
    wantedX_ = -1;
    PlaceCaret(anchor, caret);
}

void TextControl::MoveCaret(qsizetype pos, bool select) {
    CommitPreedit();
    wantedX_ = -1;
    PlaceCaret(select ? anchor_ : pos, pos);
}

void TextControl::MoveCaret(Move move, bool select) {
    CommitPreedit();
    if (!IsVertical(move)) wantedX_ = -1;
    qsizetype target = Target(move);
    if (HasSelection() && !select && move == Move::NextChar) target = To();
    if (HasSelection() && !select && move == Move::PreviousChar) target = From();
    PlaceCaret(select ? anchor_ : target, target);
}

void TextControl::SelectWordAt(qsizetype pos) {
    CommitPreedit();
    if (pos == text_.size() && pos > 0) --pos;
    const std::vector<qsizetype> found = WordBoundaries(text_, pos);
    const auto end = std::upper_bound(found.begin(), found.end(), pos);
    if (end == found.begin() || end == found.end()) return;
    wantedX_ = -1;
    PlaceCaret(*(end - 1), *end);
}

void TextControl::PlaceCaret(qsizetype anchor, qsizetype caret) {
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    caret_ = std::clamp<qsizetype>(caret, 0, text_.size());
    history_.Seal();
    EnsureShown(caret_);
    ShareSelection();
    Q_EMIT caretMoved();
}

// Where the X11 selection is kept, selecting is copying.
void TextControl::ShareSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

qsizetype TextControl::Target(Move move) {
    const qsizetype size = text_.size();
    switch (move) {
        case Move::NextChar: {
            const TextRows::Row row = rows_.RowOf(caret_);
            if (caret_ == row.end) return std::min(caret_ + 1, size);  // over a line feed
            return Lay(row).Next(caret_);
        }
        case Move::PreviousChar: {
            if (caret_ == 0) return 0;
            const TextRows::Row row = rows_.RowOf(caret_);
            if (caret_ > row.start) return Lay(row).Previous(caret_);
            const TextRows::Row above = rows_.Above(row);
            if (above.next > above.end) return caret_ - 1;  // over a line feed
            return Lay(above).Previous(above.end);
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
            return Lay(row).Previous(row.end);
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
            if (page) ScrollRows(count);
            if (to.start == from.start) return down ? size : 0;
            return Lay(to).Hit(wantedX_);
        }
    }
    return caret_;
}

// ---- Input method ----

void TextControl::ProcessInputMethod(const QInputMethodEvent& event) {
    // The input method counts the selection it sets from the start of the text it was shown.
    const qsizetype seen = SurroundingStart();
    const QString& commit = event.commitString();
    preedit_ = Preedit::Of(event);
    if (event.replacementStart() != 0 || event.replacementLength() > 0) {
        // The caret keeps its place among the characters around it; in the replaced range it
        // goes after the committed text.
        const qsizetype size = text_.size();
        const qsizetype from = std::clamp<qsizetype>(caret_ + event.replacementStart(), 0, size);
        const qsizetype to = std::clamp<qsizetype>(from + event.replacementLength(), from, size);
        const qsizetype caret =
            from <= caret_ ? caret_ + commit.size() - (std::min(to, caret_) - from) : caret_;
        Replace(from, to, commit, EditHistory::Run::None, caret);
    } else if (!commit.isEmpty()) {
        Replace(From(), To(), commit, EditHistory::Run::Typing);
    }
    bool moved = false;
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::Selection) continue;
        PlaceCaret(seen + attribute.start, seen + attribute.start + attribute.length);
        moved = true;
    }
    if (!moved) EnsureShown(caret_);
    Q_EMIT updateNeeded();
}

QVariant TextControl::InputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype from = SurroundingStart();
    switch (query) {
        case Qt::ImCursorPosition:
            return static_cast<int>(caret_ - from);
        case Qt::ImAnchorPosition:
            return static_cast<int>(
                std::clamp(anchor_ - from, qsizetype{0}, 2 * kSurroundingReach));
        case Qt::ImSurroundingText:
            return text_.mid(from, 2 * kSurroundingReach);
        case Qt::ImCurrentSelection:
            return SelectedText().left(2 * kSurroundingReach);
        default:
            return {};
    }
}

qsizetype TextControl::SurroundingStart() const {
    return std::max<qsizetype>(0, caret_ - kSurroundingReach);
}

void TextControl::CommitPreedit() {
    if (preedit_.isEmpty()) return;
    const QString composed = std::exchange(preedit_, {}).text;
    Replace(From(), To(), composed, EditHistory::Run::Typing);
    Q_EMIT compositionEnded();
}

void TextControl::DropPreedit() {
    if (preedit_.isEmpty()) return;
    preedit_ = {};
    Q_EMIT compositionEnded();
}

// ---- Rows and scrolling ----

void TextControl::SetFont(const QFont& font) {
    glyphs_ = TextGlyphs(font);
    rowHeight_ = std::max(1, QFontMetrics(font).lineSpacing());
    Relayout();
}

void TextControl::SetRoom(QSize room) {
    room_ = room;
    Relayout();
}

int TextControl::FullRows() const { return std::max(1, room_.height() / rowHeight_); }

void TextControl::Relayout() {
    rows_.Reset(text_, WrapWidth());
    top_ = rows_.RowOf(std::min(top_, text_.size())).start;
    rangeStale_ = true;
    Q_EMIT updateNeeded();
}

TextRows::Row TextControl::RowsOn(qsizetype rowStart, qsizetype count) const {
    TextRows::Row row = rows_.RowAt(rowStart);
    for (; count > 0 && !row.last(); --count) row = rows_.Below(row);
    for (; count < 0 && row.start > 0; ++count) row = rows_.Above(row);
    return row;
}

LaidRow TextControl::Lay(const TextRows::Row& row, bool withPreedit) const {
    return LaidRow::Lay(glyphs_, text_, row, withPreedit ? preedit_ : Preedit{}, caret_,
                        marksShown_);
}

void TextControl::SetMarksShown(bool shown) {
    if (shown == marksShown_) return;
    marksShown_ = shown;
    Q_EMIT updateNeeded();
}

void TextControl::EnsureScrollRange() {
    if (!rangeStale_) return;
    rangeStale_ = false;
    if (EndInReach()) {
        FindMaxTop();
    } else {
        maxTopExact_ = false;
        maxTop_ = std::max<qsizetype>(0, text_.size() - ShownLength());
        if (NearEnd(top_)) FindMaxTop();
    }
    if (top_ > maxTop_) top_ = maxTop_;
    Q_EMIT scrolled();
}

bool TextControl::EndInReach() const {
    // The last FullRows() paragraphs hold at least as many rows: when they all start within
    // this much of the end, finding the rows is quick.
    constexpr qsizetype kReach = qsizetype{1} << 16;
    if (text_.size() <= kReach) return true;
    QStringView tail = QStringView(text_).last(kReach);
    for (int k = 0; k < FullRows(); ++k) {
        const qsizetype feed = tail.lastIndexOf(u'\n');
        if (feed < 0) return false;
        tail = tail.first(feed);
    }
    return true;
}

void TextControl::FindMaxTop() {
    TextRows::Row row = rows_.Last();
    for (int k = 1; k < FullRows() && row.start > 0; ++k) row = rows_.Above(row);
    maxTop_ = row.start;
    maxTopExact_ = true;
}

bool TextControl::NearEnd(qsizetype rowStart) const {
    if (maxTopExact_) return false;
    const TextRows::Row row = rows_.RowAt(rowStart);
    return row.last() || row.next > maxTop_ || RowsOn(rowStart, FullRows() - 1).last();
}

qsizetype TextControl::ShownLength() const {
    const TextRows::Row below = RowsOn(top_, FullRows());
    return std::max<qsizetype>(1, (below.last() ? text_.size() : below.start) - top_);
}

void TextControl::ScrollTo(qsizetype rowStart) {
    EnsureScrollRange();
    if (NearEnd(rowStart)) FindMaxTop();
    top_ = std::min(rowStart, maxTop_);
    Q_EMIT scrolled();
}

void TextControl::EnsureShown(qsizetype pos) {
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

// ---- Geometry ----

qsizetype TextControl::PositionAt(QPoint point) const {
    const int y = point.y();
    const int steps = y < 0 ? -1 - (-y - 1) / rowHeight_ : y / rowHeight_;
    return Lay(RowsOn(top_, steps)).Hit(point.x());
}

QRect TextControl::CharacterRect(qsizetype pos) const {
    TextRows::Row row = rows_.RowAt(top_);
    for (int k = 0; k <= FullRows(); ++k) {
        if (row.Shows(pos)) {
            const LaidRow laid = Lay(row);
            const int x = laid.X(pos);
            const int width = pos < row.end ? laid.X(laid.Next(pos)) - x : 1;
            return {x, k * rowHeight_, std::max(1, width), rowHeight_};
        }
        if (row.last()) break;
        row = rows_.Below(row);
    }
    return {};
}

QRect TextControl::CaretRect() const {
    const QRect at = CharacterRect(caret_);
    if (at.isNull() || preedit_.isEmpty()) return at;
    const LaidRow laid = Lay(rows_.RowOf(caret_), true);
    return {laid.CaretX(caret_, preedit_.cursor), at.y(), 1, at.height()};
}

qsizetype TextControl::CharacterAt(QPoint point) const {
    if (point.y() < 0) return -1;
    TextRows::Row row = rows_.RowAt(top_);
    for (int k = point.y() / rowHeight_; k > 0; --k) {
        if (row.last()) return -1;
        row = rows_.Below(row);
    }
    return Lay(row, true).CharacterAt(point.x());
}

QList<std::pair<qsizetype, qsizetype>> TextControl::MarksInView() const {
    QList<std::pair<qsizetype, qsizetype>> marks;
    TextRows::Row row = rows_.RowAt(top_);
    for (int y = 0;; y += rowHeight_) {
        marks.append(Lay(row, true).Marked());
        if (row.last() || y + rowHeight_ >= room_.height()) break;
        row = rows_.Below(row);
    }
    return marks;
}

}  // namespace zarvik
