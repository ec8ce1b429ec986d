// SPDX-License-Identifier: GPL-3.0-or-later
// Where Qt's pictures and text meet the engine's rasters and codes.
#include "QtEngine.h"

#include <stdexcept>

#include "Cp1252.h"

namespace zarvik {
namespace {

std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Every build checks: a picture in another format would be read and written as if its
// words were ColourValues, which no test of a release build would notice.
void CheckFormat(const QImage& picture) {
    if (picture.format() != QImage::Format_RGBX8888)
        throw std::invalid_argument("the engine works on Format_RGBX8888 pictures only");
}

template <class Word>
BasicRaster<Word> View(Word* words, const QImage& picture) {
    if (words == nullptr) return {};
    return {words, picture.width(), picture.height(), picture.bytesPerLine() / 4};
}

}  // namespace

Raster RasterOf(QImage& picture) {
    if (picture.isNull()) return {};
    CheckFormat(picture);
    return View(reinterpret_cast<std::uint32_t*>(picture.bits()), picture);
}

ConstRaster ReadOnlyRasterOf(const QImage& picture) {
    if (picture.isNull()) return {};
    CheckFormat(picture);
    return View(reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture);
}

std::string CodesOf(const QString& text, std::size_t* unmapped) {
    return cp1252::Encode(Units(text), unmapped);
}

QString TextOfCodes(std::string_view codes) {
    // Straight into the string's own room: a read message can run to megabytes.
    QString text(static_cast<qsizetype>(codes.size()), Qt::Uninitialized);
    cp1252::DecodeInto(codes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QString FirstCharacters(const QString& text, std::size_t count) {
    return text.left(static_cast<qsizetype>(cp1252::Utf16Units(Units(text), count)));
}

}  // namespace zarvik
