// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "TextGlyphs.h"

namespace zarvik {

// Where a text breaks into rows of a given width: after the last blank that still fits,
// or anywhere inside a word longer than a row, though never before a mark that sits on the
// character before it. Blanks at a row's end may overhang it.
//
// Nothing is measured in advance. A row is found from its own start, and the row of a
// position by breaking its paragraph from the start up to it and no further, so setting
// megabytes of text costs nothing until some of it is shown, and a row near the start of a
// huge paragraph costs no more than in a small one.
class TextRows {
  public:
    // A row shows [start, end); the row after it starts at `next`, which is end + 1 past a
    // line feed, end itself where a paragraph wraps, and -1 for the text's last row.
    struct Row {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype next = -1;
        bool last() const { return next < 0; }
        // Whether a caret at `pos` shows on this row.
        bool Shows(qsizetype pos) const { return pos >= start && (last() || pos < next); }
    };

    explicit TextRows(const TextGlyphs* glyphs) : glyphs_(glyphs) {}

    // Forgets everything measured: the text, the width or the glyphs changed.
    void Reset(QStringView text, int width);
    int width() const { return width_; }

    // The row that starts at `start`, which must be the start of a row.
    Row RowAt(qsizetype start) const;
    // The row that shows a caret at `pos`. Where a paragraph wraps, the caret between the
    // two rows shows at the start of the lower one.
    Row RowOf(qsizetype pos) const;
    Row Above(const Row& row) const { return RowOf(row.start - 1); }
    Row Below(const Row& row) const { return RowAt(row.next); }
    Row First() const { return RowAt(0); }
    Row Last() const { return RowOf(text_.size()); }

  private:
    // Whether `pos` lies in the paragraph whose rows are kept, before or after the rows
    // broken so far.
    bool Keeps(qsizetype pos) const;

    const TextGlyphs* glyphs_;
    QStringView text_;
    int width_ = 1;
    // Row starts of the paragraph asked about last, from its first row on as far as it has
    // been broken, which a caret walking row by row asks about again and again.
    mutable std::vector<qsizetype> starts_;
    // Where that paragraph ends, once its last row is among them; -1 until then.
    mutable qsizetype paragraphEnd_ = -1;
};

}  // namespace zarvik
