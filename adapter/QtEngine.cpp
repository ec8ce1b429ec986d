#include "QtEngine.h"

#include "Cp1252.h"

namespace zarvik {
namespace {

std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

Raster View(const std::uint32_t* words, const QImage& picture) {
    if (words == nullptr) return {};
    // The engine's views are writable; a read-only one is handed out only for reading.
    return {const_cast<std::uint32_t*>(words), picture.width(), picture.height(),
            picture.bytesPerLine() / 4};
}

}  // namespace

Raster RasterOf(QImage& picture) {
    if (picture.isNull()) return {};
    Q_ASSERT(picture.format() == QImage::Format_RGBX8888);
    return View(reinterpret_cast<const std::uint32_t*>(picture.bits()), picture);
}

Raster ReadOnlyRasterOf(const QImage& picture) {
    if (picture.isNull()) return {};
    Q_ASSERT(picture.format() == QImage::Format_RGBX8888);
    return View(reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture);
}

std::string CodesOf(const QString& text, std::size_t* unmapped) {
    return cp1252::Encode(Units(text), unmapped);
}

QString TextOfCodes(std::string_view codes) {
    const std::u16string text = cp1252::Decode(codes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString FirstCharacters(const QString& text, std::size_t count) {
    return text.left(static_cast<qsizetype>(cp1252::Utf16Units(Units(text), count)));
}

}  // namespace zarvik
