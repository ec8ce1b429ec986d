// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>
#include <QTextLayout>
#include <QTextLine>
#include <memory>
#include <utility>

#include "Preedit.h"
#include "TextGlyphs.h"
#include "TextRows.h"

namespace zarvik {

// A row as Qt lays it out, to draw it and to find positions in it: its display copy, with
// the marks of what will not survive APPLY and, when it is given one, the text an input
// method is composing in place at the caret. The layout counts the pre-edit text; positions
// in the text do not, and Index and Pos turn one into the other.
struct LaidRow {
    TextRows::Row row;
    std::unique_ptr<QTextLayout> layout;
    int preeditAt = -1;  // index in the row before which the pre-edit text sits
    int preeditSize = 0;

    // Lays out `row` of `text`, with `preedit` shown before `caret` when the row holds it,
    // and with the marks unless `marks` is off.
    static LaidRow Lay(const TextGlyphs& glyphs, QStringView text, const TextRows::Row& row,
                       const Preedit& preedit = {}, qsizetype caret = -1, bool marks = true);

    // The layout's index of the caret position `pos`, and back.
    int Index(qsizetype pos) const;
    qsizetype Pos(int index) const;
    QTextLine Line() const { return layout->lineAt(0); }
    int X(qsizetype pos) const { return qRound(Line().cursorToX(Index(pos))); }

    // The caret positions after and before `pos` by whole characters as the layout sees
    // them: a letter with its marks is one.
    qsizetype Next(qsizetype pos) const { return Pos(layout->nextCursorPosition(Index(pos))); }
    qsizetype Previous(qsizetype pos) const {
        return Pos(layout->previousCursorPosition(Index(pos)));
    }
    // The caret position nearest to `x` pixels from the row's left edge, on this row.
    qsizetype Hit(int x) const;
    // The character under `x`; -1 past the row's end and over text still being composed.
    qsizetype CharacterAt(int x) const;
    // Where a caret at `caret` shows: inside the pre-edit text at its own caret, if any.
    int CaretX(qsizetype caret, int preeditCursor) const;
    // The stretches [from, to) of the row marked as text that will not survive.
    QList<std::pair<qsizetype, qsizetype>> Marked() const;
};

}  // namespace zarvik
