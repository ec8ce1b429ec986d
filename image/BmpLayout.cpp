// SPDX-License-Identifier: GPL-3.0-or-later
// Where an uncompressed BMP's rows lie, and its stored pixels turned into working ones.
#include "BmpLayout.h"

#include "ThreeByteShuffle.h"

namespace zarvik {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Blue, green, red bytes: the engine's byte shuffle does most of them where the processor
// has one, and the plain loop the rest.
void ConvertThreeBytes(const uchar* bgr, std::uint32_t* out, qint64 count) {
    const std::int64_t shuffled = MakeThreeByteWords(bgr, count * 3, out, count, kOpaque);
    bgr += 3 * shuffled;
    for (qint64 x = shuffled; x < count; ++x, bgr += 3) {
        out[x] = std::uint32_t{bgr[2]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[0]} << 16 |
                 kOpaque;
    }
}

// Blue, green, red and a fourth byte, which the working format has no use for.
void ConvertFourBytes(const uchar* bgrx, std::uint32_t* out, qint64 count) {
    for (qint64 x = 0; x < count; ++x, bgrx += 4) {
        out[x] = std::uint32_t{bgrx[2]} | std::uint32_t{bgrx[1]} << 8 |
                 std::uint32_t{bgrx[0]} << 16 | kOpaque;
    }
}

}  // namespace

BmpLayout BmpLayout::Of(qint32 width, qint32 signedHeight, int bitsPerPixel, qint64 dataOffset) {
    BmpLayout layout;
    layout.width = width;
    // 64 bits hold every product made from these, whatever the header claims.
    layout.topDown = signedHeight < 0;
    layout.height = layout.topDown ? -qint64{signedHeight} : qint64{signedHeight};
    layout.bytesPerPixel = bitsPerPixel / 8;
    layout.dataOffset = dataOffset;
    layout.rowBytes = (qint64{width} * layout.bytesPerPixel + 3) / 4 * 4;
    return layout;
}

void BmpLayout::Convert(const uchar* stored, std::uint32_t* out, qint64 count) const {
    if (bytesPerPixel == 4)
        ConvertFourBytes(stored, out, count);
    else
        ConvertThreeBytes(stored, out, count);
}

}  // namespace zarvik
