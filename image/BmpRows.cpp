// SPDX-License-Identifier: GPL-3.0-or-later
// A BMP's rows read from its file as a walk reaches them, when the whole loader would take it.
#include "BmpRows.h"

#include <QByteArrayView>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "BmpCheck.h"
#include "BmpHeader.h"
#include "BmpReader.h"
#include "PictureMemory.h"

namespace zarvik {

namespace {

// Enough of the file's start for every field looked at below: the 124-byte info header
// ends there.
constexpr qint64 kHeadBytes = BmpHeader::kFileHeaderBytes + 124;
constexpr int kAlphaMaskAt = BmpHeader::kMasksEnd;
constexpr int kReservedV5At = BmpHeader::kFileHeaderBytes + 120;
// Qt reads no larger BMP.
constexpr qint64 kQtMostPixels = qint64{16384} * 16384;

// A BMP of 32 bits a pixel whose pixels Qt's reader (which decodes these for PictureDecoder)
// gives as the bytes stored: blue, green and red in their bytes, at any fourth byte, and which
// it reads without a complaint. Anything less plain is left to it.
std::optional<BmpLayout> FourBytes(const BmpHeader& header, QByteArrayView head,
                                   const InputFile& file, const QString& shown, qint64 maxPixels) {
    const quint32 info = header.infoSize;
    if ((info != 40 && info != 108 && info != 124) || header.planes != 1 || header.width <= 0 ||
        header.height == 0 || header.height == std::numeric_limits<qint32>::min()) {
        return std::nullopt;
    }
    if (header.compression == BmpHeader::kBitFields) {
        constexpr std::array<quint32, 3> kBytesAsStored{0x00FF0000u, 0x0000FF00u, 0x000000FFu};
        if (header.colourMasks != kBytesAsStored) return std::nullopt;
    } else if (header.compression != BmpHeader::kUncompressed) {
        return std::nullopt;
    }
    if (info >= 108) {
        if (head.size() < kHeadBytes) return std::nullopt;
        const auto alpha = qFromLittleEndian<quint32>(head.data() + kAlphaMaskAt);
        if (alpha != 0 && alpha != 0xFF000000u) return std::nullopt;
        if (info == 124 && qFromLittleEndian<quint32>(head.data() + kReservedV5At) != 0)
            return std::nullopt;
    }
    const BmpLayout layout =
        BmpLayout::Of(header.width, header.height, header.bitsPerPixel, header.dataOffset);
    const qint64 pixels = layout.width * layout.height;
    if (pixels > maxPixels || pixels > kQtMostPixels || layout.width > PictureMemory::WidestFor(32))
        return std::nullopt;
    // The decoder's own check of what the headers promise against the file's bytes.
    QFile device;
    if (!file.OpenAsQFile(device) || !CheckBmp(device, shown).ok()) return std::nullopt;
    return layout;
}

}  // namespace

std::optional<BmpRows> BmpRows::Open(const FileName& name, qint64 maxPixels, qint64 bandBytes) {
    // Standard input may be read from anywhere in its file; a stream has no rows to fetch.
    if (name.isStream()) return std::nullopt;
    InputFile file;
    if (!file.Open(name, Streams::Refuse).ok() || !file.isRegular() || file.size() <= 0)
        return std::nullopt;
    std::array<unsigned char, kHeadBytes> bytes{};
    const ReadAtPlace got = file.ReadAt(0, bytes);
    if (!got.result.ok()) return std::nullopt;
    const QByteArrayView head(bytes.data(), static_cast<qsizetype>(got.length));
    const std::optional<BmpHeader> header = BmpHeader::Parse(head);
    if (!header) return std::nullopt;
    const QString shown = name.shown();
    std::optional<BmpLayout> layout;
    if (header->bitsPerPixel == 24) {
        // Exactly what BmpReader takes, with no refusal.
        const std::optional<BmpReader::Plan> plan =
            BmpReader::Check(*header, file.size(), shown, maxPixels);
        if (plan) layout = plan->layout;
    } else if (header->bitsPerPixel == 32) {
        layout = FourBytes(*header, head, file, shown, maxPixels);
    }
    if (!layout || layout->rowBytes > kWidestRowBytes) return std::nullopt;
    return BmpRows(std::move(file), shown, *layout, bandBytes);
}

BmpRows::BmpRows(InputFile file, QString shown, const BmpLayout& layout, qint64 bandBytes)
    : file_(std::move(file)),
      shown_(std::move(shown)),
      layout_(layout),
      bandRows_(static_cast<int>(std::clamp<qint64>(bandBytes / layout.rowBytes, 1,
                                                    std::max<qint64>(layout.height, 1)))) {}

const std::uint32_t* BmpRows::Row(int y) {
    const bool top = y < bandRows_;
    Band& band = top ? top_ : moving_;
    if (!band.holds(y)) Fetch(band, top ? 0 : y);
    return band.words.data() + static_cast<std::ptrdiff_t>(y - band.first) * layout_.width;
}

void BmpRows::Fetch(Band& band, int first) {
    const int count = std::min(bandRows_, height() - first);
    const qint64 bytes = count * layout_.rowBytes;
    stored_.resize(static_cast<std::size_t>(bytes));
    // The band's rows lie together in the file, the last of them first when stored bottom-up.
    const qint64 at = layout_.RowOffset(layout_.topDown ? first : first + count - 1);
    const ReadAtPlace got = file_.ReadAt(at, stored_);
    band.count = 0;
    if (!got.result.ok())
        throw UnreadableRows(StoreResult::ReadFailed(shown_, got.result.reason()));
    if (got.length < bytes) {
        throw UnreadableRows(
            StoreResult::ReadFailed(shown_, QStringLiteral("it became shorter while it was read")));
    }
    band.words.resize(static_cast<std::size_t>(count * layout_.width));
    for (int i = 0; i < count; ++i) {
        const qint64 stored = layout_.topDown ? i : count - 1 - i;
        layout_.Convert(stored_.data() + stored * layout_.rowBytes,
                        band.words.data() + static_cast<std::ptrdiff_t>(i) * layout_.width,
                        layout_.width);
    }
    band.first = first;
    band.count = count;
}

}  // namespace zarvik
