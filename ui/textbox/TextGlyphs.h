// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarvik {

// How each character of the message text is shown: what is drawn for it and how wide it
// is. A read message may hold any of the 256 codes, so control characters get a visible
// picture instead of vanishing, and only a carriage return before a line feed stays unseen.
//
// A row is drawn, and its caret placed and hit, through Qt's text layout of its display
// copy, so combining marks sit on their base and input-method text shows in place. The
// display copy is as long as the text it shows, unit for unit, so positions carry over.
//
// Breaking a paragraph into rows walks it a character at a time at the widths kept here:
// shaping a million-character paragraph takes Qt's layout about a quarter of a second, a
// walk over remembered widths a few milliseconds. Marks drawn on their base take no room.
class TextGlyphs {
  public:
    explicit TextGlyphs(const QFont& font);
    // Every character `width` pixels wide, a tab eight of them: a font-free layout.
    static TextGlyphs Uniform(int width);

    // UTF-16 units the character at `at` takes: 2 for a surrogate pair, else 1.
    static int Units(QStringView text, qsizetype at) {
        return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()
                   ? 2
                   : 1;
    }

    // Blanks end words: a row may break after one, and they may overhang a row's end.
    static bool IsBlank(QChar ch) { return ch == u' ' || ch == u'\t'; }

    // Where the character before `at` starts.
    static qsizetype Previous(QStringView text, qsizetype at) {
        return at >= 2 && Units(text, at - 2) == 2 ? at - 2 : at - 1;
    }

    // Width of the character at `at` when it starts `x` pixels into its row.
    int Width(QStringView text, qsizetype at, int x) const {
        const char16_t unit = text[at].unicode();
        if (unit >= 0x20 && !QChar::isSurrogate(unit)) {
            const std::int16_t known = widths_[unit];
            if (known >= 0) return known;
        }
        return SlowWidth(text, at, x);
    }

    // What to draw for the character at `at`; empty when nothing is drawn.
    static QString Shown(QStringView text, qsizetype at);
    // What Qt lays out for text[from, to): as long as it, with each character as Shown.
    static QString DisplayCopy(QStringView text, qsizetype from, qsizetype to);

    // `display` laid out on one line that never wraps, tabs every eight blanks, with
    // `preedit` shown in place before index `preeditAt` when it is not empty.
    std::unique_ptr<QTextLayout> Layout(const QString& display, const QString& preedit = {},
                                        int preeditAt = 0,
                                        const QList<QTextLayout::FormatRange>& formats = {}) const;

  private:
    TextGlyphs() = default;
    int SlowWidth(QStringView text, qsizetype at, int x) const;
    int Measure(const QString& glyph) const;

    QFont font_;
    std::optional<QFontMetrics> metrics_;
    int uniform_ = 0;
    int tab_ = 0;
    // Per basic-plane unit, measured when first met; -1 until then.
    mutable std::vector<std::int16_t> widths_ = std::vector<std::int16_t>(0x10000, -1);
};

}  // namespace zarvik
