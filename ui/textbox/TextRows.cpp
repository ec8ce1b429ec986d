// SPDX-License-Identifier: GPL-3.0-or-later
// Where the message text breaks into rows of a given width.
#include "TextRows.h"

#include <algorithm>

namespace zarvik {
void TextRows::Reset(QStringView text, int width) {
    text_ = text;
    width_ = std::max(1, width);
    starts_.clear();
    paragraphEnd_ = -1;
}

TextRows::Row TextRows::RowAt(qsizetype start) const {
    const qsizetype size = text_.size();
    qsizetype breakAfterBlank = -1;
    int x = 0;
    qsizetype i = start;
    while (i < size && text_[i] != u'\n') {
        const int w = glyphs_->Width(text_, i, x);
        // A row takes at least one character, or a character wider than the row would never
        // find a place. What takes no room stays with what it follows.
        if (!TextGlyphs::IsBlank(text_[i]) && w > 0 && x + w > width_ && i > start) {
            const qsizetype end = breakAfterBlank > start ? breakAfterBlank : i;
            return {start, end, end};
        }
        const int units = TextGlyphs::Units(text_, i);
        if (TextGlyphs::IsBlank(text_[i])) breakAfterBlank = i + units;
        x += w;
        i += units;
    }
    return {start, i, i < size ? i + 1 : -1};
}

bool TextRows::Keeps(qsizetype pos) const {
    if (starts_.empty() || pos < starts_.front()) return false;
    if (paragraphEnd_ >= 0) return pos <= paragraphEnd_;
    return pos <= starts_.back() ||
           !text_.sliced(starts_.back(), pos - starts_.back()).contains(u'\n');
}

TextRows::Row TextRows::RowOf(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, text_.size());
    // The rows kept spare looking back for the paragraph's start, which would cross a whole
    // long paragraph each time, and breaking again what was broken.
    if (!Keeps(pos)) {
        starts_.assign(1, pos == 0 ? 0 : text_.first(pos).lastIndexOf(u'\n') + 1);
        paragraphEnd_ = -1;
    }
    while (paragraphEnd_ < 0) {
        const Row row = RowAt(starts_.back());
        if (row.next != row.end) {
            paragraphEnd_ = row.end;  // past a line feed, or the end of the text
            break;
        }
        if (row.next > pos) break;
        starts_.push_back(row.next);
    }
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return RowAt(*(after - 1));
}

}  // namespace zarvik
