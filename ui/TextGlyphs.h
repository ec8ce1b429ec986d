#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarvik {

// How each character of the message text is shown: what is drawn for it and how wide it
// is. A read message may hold any of the 256 codes, so control characters get a visible
// picture instead of vanishing, and only a carriage return before a line feed stays unseen.
//
// Widths are whole pixels and the text is drawn one character at a time at those widths,
// so a caret or a selection edge computed from them always falls between two glyphs.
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

  private:
    TextGlyphs() = default;
    int SlowWidth(QStringView text, qsizetype at, int x) const;
    int Measure(const QString& glyph) const;

    std::optional<QFontMetrics> metrics_;
    int uniform_ = 0;
    int tab_ = 0;
    // Per basic-plane unit, measured when first met; -1 until then.
    mutable std::vector<std::int16_t> widths_ = std::vector<std::int16_t>(0x10000, -1);
};

}  // namespace zarvik
