// SPDX-License-Identifier: GPL-3.0-or-later
// The fast reader of the 24-bit uncompressed BMP that this program writes.
#include "BmpReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "PictureMemory.h"

namespace zarvik {

namespace {

// Small enough to stay in the processor's cache between the read and the conversion.
constexpr qint64 kChunkBytes = qint64{256} << 10;

bool ReadFully(QIODevice& device, uchar* data, qint64 bytes) {
    while (bytes > 0) {
        const qint64 got = device.read(reinterpret_cast<char*>(data), bytes);
        if (got <= 0) return false;
        data += got;
        bytes -= got;
    }
    return true;
}

// Hands out the file's bytes in pieces of any size up to its capacity, reading the device
// a whole buffer at a time: one read call serves many rows, and a row of any width can be
// taken in several pieces.
class ChunkReader {
  public:
    ChunkReader(QIODevice& device, qint64 capacity)
        : device_(device), buffer_(static_cast<std::size_t>(capacity)) {}

    // The next `bytes` bytes, or nullptr if the device ends first.
    const uchar* Take(qint64 bytes) {
        Q_ASSERT(bytes <= Capacity());
        if (end_ - begin_ < bytes) {
            std::memmove(buffer_.data(), buffer_.data() + begin_,
                         static_cast<std::size_t>(end_ - begin_));
            end_ -= begin_;
            begin_ = 0;
            while (end_ < bytes) {
                const qint64 got =
                    device_.read(reinterpret_cast<char*>(buffer_.data() + end_), Capacity() - end_);
                if (got <= 0) return nullptr;
                end_ += got;
            }
        }
        const uchar* piece = buffer_.data() + begin_;
        begin_ += bytes;
        return piece;
    }

    qint64 Capacity() const { return static_cast<qint64>(buffer_.size()); }

  private:
    QIODevice& device_;
    std::vector<uchar> buffer_;
    qint64 begin_ = 0;  // buffer_[begin_, end_) holds bytes read but not yet taken
    qint64 end_ = 0;
};

}  // namespace

std::optional<BmpReader::Plan> BmpReader::Check(const BmpHeader& header, qint64 fileBytes,
                                                const QString& fileName, qint64 maxPixels) {
    if (!header.windowsInfo() || header.planes != 1 || header.bitsPerPixel != 24 ||
        header.compression != BmpHeader::kUncompressed || header.width <= 0 || header.height == 0 ||
        header.dataOffset < BmpHeader::kFileHeaderBytes + header.infoSize) {
        return std::nullopt;
    }
    const BmpLayout layout =
        BmpLayout::Of(header.width, header.height, header.bitsPerPixel, header.dataOffset);
    const qint64 width = layout.width;
    const qint64 height = layout.height;
    if (width * height > maxPixels || height > std::numeric_limits<int>::max())
        return Plan{{}, StoreResult::TooLarge(fileName, width, height, maxPixels)};
    if (width > PictureMemory::WidestFor(32))
        return Plan{{},
                    StoreResult::TooWide(fileName, width, height, PictureMemory::WidestFor(32))};
    const qint64 needed = layout.pixelBytes();
    const qint64 present = std::max<qint64>(0, fileBytes - layout.dataOffset);
    if (present < needed)
        return Plan{{}, StoreResult::Truncated(fileName, width, height, needed, present)};
    return Plan{layout, {}};
}

std::optional<DecodedPicture> BmpReader::Read(QIODevice& device, const QString& fileName,
                                              qint64 maxPixels) {
    const qint64 start = device.pos();
    // The file header and the first 40 bytes of the info header, which every Windows info
    // header shares. The 12-byte OS/2 header is left to the general decoder.
    std::array<uchar, BmpHeader::kBytes> bytes{};
    if (!ReadFully(device, bytes.data(), qint64{bytes.size()})) return std::nullopt;
    const std::optional<BmpHeader> header =
        BmpHeader::Parse(QByteArrayView(bytes.data(), qsizetype{bytes.size()}));
    if (!header) return std::nullopt;
    const std::optional<Plan> plan = Check(*header, device.size() - start, fileName, maxPixels);
    if (!plan) return std::nullopt;
    if (!plan->layout) return DecodedPicture{{}, plan->refusal};
    const BmpLayout& layout = *plan->layout;
    const auto width = static_cast<int>(layout.width);
    const auto height = static_cast<int>(layout.height);

    QImage picture = PictureMemory::Allocate(width, height);
    if (picture.isNull()) return DecodedPicture{{}, StoreResult::NoMemory(fileName, width, height)};

    // The size was checked above, so a read can only fail if the file changed or failed.
    const auto readFailed = [&] {
        return DecodedPicture{{}, StoreResult::ReadFailed(fileName, device.errorString())};
    };
    if (!device.seek(start + layout.dataOffset)) return readFailed();
    ChunkReader source(device, kChunkBytes);
    const qint64 piecePixels = kChunkBytes / 3;
    const qint64 padding = layout.rowBytes - layout.width * 3;
    for (qint64 fileRow = 0; fileRow < height; ++fileRow) {
        const auto y = static_cast<int>(layout.topDown ? fileRow : height - 1 - fileRow);
        auto* out = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        for (qint64 x = 0; x < width; x += piecePixels) {
            const qint64 count = std::min<qint64>(piecePixels, width - x);
            const uchar* bgr = source.Take(count * 3);
            if (bgr == nullptr) return readFailed();
            layout.Convert(bgr, out + x, count);
        }
        if (source.Take(padding) == nullptr) return readFailed();
    }
    return DecodedPicture{std::move(picture), {}};
}

}  // namespace zarvik
