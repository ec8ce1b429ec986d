// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <cstdint>

namespace zarvik {

// Where the rows of an uncompressed BMP of 24 or 32 bits a pixel lie in its file, and how its
// pixels become working ones: what both the reader of the whole picture and the reader of a
// few rows must agree on.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;   // rows stored from the top down (a negative height in the header)
    int bytesPerPixel = 3;  // blue, green, red, and for 4 a byte that is dropped
    qint64 dataOffset = 0;  // where the pixels start, from the start of the file
    qint64 rowBytes = 0;    // a stored row's bytes, its padding to 4 bytes included

    // The layout of a file of `width` x `signedHeight` pixels (negative: top-down) of
    // `bitsPerPixel` 24 or 32.
    static BmpLayout Of(qint32 width, qint32 signedHeight, int bitsPerPixel, qint64 dataOffset);

    // The bytes all rows take.
    qint64 pixelBytes() const { return rowBytes * height; }
    // Where picture row `y`, counted from the top, is stored in the file.
    qint64 RowOffset(qint64 y) const {
        return dataOffset + (topDown ? y : height - 1 - y) * rowBytes;
    }
    // Turns `count` stored pixels into working words: red in the low byte, an opaque top byte.
    void Convert(const uchar* stored, std::uint32_t* out, qint64 count) const;
};

}  // namespace zarvik
