// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <optional>

namespace zarvik {

// The headers at the start of a BMP file, in the one place that knows where each field lies.
// A 14-byte file header ("BM", the file's size, where the pixels start) comes first, then an
// info header whose first word is its own size. The Windows info header (BITMAPINFOHEADER,
// 40 bytes) and its later forms (52, 56, 108 and 124 bytes) begin with the same 40 bytes; the
// 12-byte OS/2 header (BITMAPCOREHEADER) packs its fields closer. All fields are little-endian.
struct BmpHeader {
    static constexpr int kFileHeaderBytes = 14;
    static constexpr int kCoreInfoBytes = 12;
    static constexpr int kInfoBytes = 40;
    // The file header and a Windows info header: all that this program writes before pixels.
    static constexpr int kBytes = kFileHeaderBytes + kInfoBytes;

    // Where each field lies, in bytes from the start of the file.
    static constexpr int kSignatureAt = 0;  // "BM"
    static constexpr int kFileSizeAt = 2;
    static constexpr int kReservedAt = 6;  // two 16-bit words, both 0
    static constexpr int kDataOffsetAt = 10;
    static constexpr int kInfoSizeAt = 14;
    // In a Windows info header.
    static constexpr int kWidthAt = 18;
    static constexpr int kHeightAt = 22;
    static constexpr int kPlanesAt = 26;
    static constexpr int kBitsPerPixelAt = 28;
    static constexpr int kCompressionAt = 30;
    static constexpr int kImageSizeAt = 34;
    static constexpr int kXPixelsPerMetreAt = 38;
    static constexpr int kYPixelsPerMetreAt = 42;
    static constexpr int kColoursUsedAt = 46;
    static constexpr int kColoursImportantAt = 50;
    // The red, green and blue masks of BI_BITFIELDS: right after a 40-byte info header, and
    // at the same place inside the later ones.
    static constexpr int kMasksAt = 54;
    static constexpr int kMasksEnd = kMasksAt + 12;
    // In an OS/2 info header, whose width and height take 16 bits each.
    static constexpr int kCoreWidthAt = 18;
    static constexpr int kCoreHeightAt = 20;
    static constexpr int kCorePlanesAt = 22;
    static constexpr int kCoreBitsPerPixelAt = 24;

    // Values of `compression`.
    static constexpr quint32 kUncompressed = 0;  // BI_RGB
    static constexpr quint32 kBitFields = 3;     // BI_BITFIELDS: colours taken through masks

    quint32 fileSize = 0;
    quint32 dataOffset = 0;
    quint32 infoSize = kInfoBytes;
    qint32 width = 0;
    qint32 height = 0;  // negative: rows stored from the top down
    quint16 planes = 1;
    quint16 bitsPerPixel = 0;
    quint32 compression = kUncompressed;
    quint32 imageSize = 0;
    qint32 xPixelsPerMetre = 0;
    qint32 yPixelsPerMetre = 0;
    quint32 coloursUsed = 0;
    quint32 coloursImportant = 0;
    // For BI_BITFIELDS, when the bytes given to Parse() reach that far.
    std::optional<std::array<quint32, 3>> colourMasks;

    // A Windows info header of one of the known sizes.
    bool windowsInfo() const;
    // The 12-byte OS/2 info header.
    bool coreInfo() const { return infoSize == kCoreInfoBytes; }

    // The headers from the first bytes of a file; none unless they begin with "BM" and hold
    // the file header and the info header's fields.
    static std::optional<BmpHeader> Parse(QByteArrayView bytes);

    // The file header and a 40-byte Windows info header holding these fields (`infoSize`
    // as it is), ready to write.
    std::array<uchar, kBytes> Bytes() const;
};

}  // namespace zarvik
