#include "TextGlyphs.h"

#include <algorithm>

namespace zarvik {
namespace {

bool IsControl(char16_t unit) { return unit < 0x20 || unit == 0x7F; }

bool IsHiddenReturn(QStringView text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
}

// The Control Pictures block has a symbol for each C0 control and for DEL.
QChar ControlPicture(char16_t unit) { return QChar(unit == 0x7F ? 0x2421 : 0x2400 + unit); }

}  // namespace

TextGlyphs::TextGlyphs(const QFont& font) : metrics_(font) {
    tab_ = 8 * std::max(1, metrics_->horizontalAdvance(QLatin1Char(' ')));
}

TextGlyphs TextGlyphs::Uniform(int width) {
    TextGlyphs glyphs;
    glyphs.uniform_ = width;
    glyphs.tab_ = 8 * width;
    return glyphs;
}

QString TextGlyphs::Shown(QStringView text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    if (unit == u'\t' || IsHiddenReturn(text, at)) return {};
    if (IsControl(unit)) return ControlPicture(unit);
    if (Units(text, at) == 2) return text.mid(at, 2).toString();
    if (text[at].isSurrogate()) return QChar(QChar::ReplacementCharacter);
    return text[at];
}

int TextGlyphs::SlowWidth(QStringView text, qsizetype at, int x) const {
    const char16_t unit = text[at].unicode();
    if (unit == u'\t') return tab_ - x % tab_;
    const QString glyph = Shown(text, at);
    if (glyph.isEmpty()) return 0;
    const int width = Measure(glyph);
    // A pair's width is not cached: the table is indexed by single units.
    if (glyph.size() == 1) widths_[unit] = static_cast<std::int16_t>(width);
    return width;
}

int TextGlyphs::Measure(const QString& glyph) const {
    if (!metrics_) return uniform_;
    return std::clamp(metrics_->horizontalAdvance(glyph), 0, 0x7FFF);
}

}  // namespace zarvik
