// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF pictures decoded through libheif, within the pixel limits.
#include "HeifDecoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "HeifGrid.h"
#include "LibraryMessages.h"
#include "PictureMemory.h"

namespace zarvik {

namespace {

// Enough for the ftyp box's major brand and the first compatible ones.
constexpr int kSniffBytes = 12;
// What libheif itself needs to hold while it decodes, beyond our pictures: the coded data,
// its planes of luma and chroma (up to 3 bytes a pixel) and the interleaved RGB (3 more).
constexpr qint64 kLibraryBytesPerPixel = 6;

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// libheif's words for what went wrong, which name the part of the file at fault. Some end in
// a line break and a full stop, which would end our sentence too, and many name a subcode of
// "Unspecified", which says nothing.
QString Reason(const heif_error& error) {
    if (error.message == nullptr) return {};
    QString reason = QString::fromUtf8(error.message).trimmed();
    reason.remove(QStringLiteral("Unspecified: "));
    while (reason.endsWith(u'.')) reason.chop(1);
    return reason;
}

// A file libheif does not read is refused as a form that cannot be read, not as damaged.
StoreResult Refusal(const QString& fileName, const heif_error& error) {
    if (error.code == heif_error_Unsupported_filetype ||
        error.code == heif_error_Unsupported_feature)
        return StoreResult::Unsupported(fileName, Reason(error));
    return StoreResult::Damaged(fileName, Reason(error));
}

// How far a coded stream's size may lie past the picture's: HEVC and AV1 code whole blocks of
// up to 128 pixels, and the picture is cut from them.
constexpr qint64 kCodedPadding = 128;

StoreResult NotTheClaimedSize(const QString& fileName) {
    return StoreResult::Damaged(fileName,
                                QStringLiteral("its picture does not have the size it claims"));
}

}  // namespace

bool HeifDecoder::Recognises(const QByteArray& head) {
    if (head.size() < kSniffBytes) return false;
    const heif_filetype_result type = heif_check_filetype(
        reinterpret_cast<const uint8_t*>(head.constData()), static_cast<int>(head.size()));
    return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

DecodedPicture HeifDecoder::Decode(QIODevice& device, const QString& fileName) const {
    // The coded file is small beside the pixels it gives; one larger than the largest
    // picture's working pixels is no photo.
    const qint64 bytes = device.size() - device.pos();
    if (bytes > memoryBudget_) return {{}, StoreResult::StreamTooLong(fileName, memoryBudget_)};
    const QByteArray data = device.read(bytes);
    if (data.size() != bytes) return {{}, StoreResult::ReadFailed(fileName, device.errorString())};

    LibraryMessages messages;
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return {{}, StoreResult::NoMemory(fileName, 0, 0)};
    // libheif refuses a size past its own limit before it tells the size; the pixel limit
    // here is lower, and said in our words, once the size is known.
    heif_context_set_maximum_image_size_limit(context.get(), std::numeric_limits<int>::max());
    heif_error error = heif_context_read_from_memory_without_copy(
        context.get(), data.constData(), static_cast<size_t>(data.size()), nullptr);
    if (error.code != heif_error_Ok) return {{}, Refusal(fileName, error)};

    heif_image_handle* primary = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &primary);
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    if (error.code != heif_error_Ok) return {{}, Refusal(fileName, error)};

    // The size after the file's turns, as the picture will have it; checked before a byte
    // of it is decoded.
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0)
        return {{}, StoreResult::Damaged(fileName, QStringLiteral("it has no picture size"))};
    if (width * height > maxPixels_)
        return {{}, StoreResult::TooLarge(fileName, width, height, maxPixels_)};
    if (width > PictureMemory::WidestFor(32))
        return {{}, StoreResult::TooWide(fileName, width, height, PictureMemory::WidestFor(32))};
    // A grid is decoded place by place from its tiles: each place needs coded bytes of its
    // own, or a small file could claim a picture of any size.
    if (const std::optional<HeifGrid> grid = PrimaryGrid(QByteArrayView(data));
        grid && grid->tiles < grid->places) {
        return {{},
                StoreResult::GridRepeatsTiles(fileName, width, height, grid->places, grid->tiles)};
    }
    const qint64 peak = (kLibraryBytesPerPixel + 4) * width * height;
    if (peak > memoryBudget_) {
        return {{}, StoreResult::NeedsTooMuchMemory(fileName, width, height, peak, memoryBudget_)};
    }

    const int depth = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    // The coded stream may decode to a far larger picture than the size checked above: libheif
    // is held to that size's longer side, with room for the coded blocks, so that it refuses
    // such a stream before it has the memory for it.
    heif_context_set_maximum_image_size_limit(
        context.get(), static_cast<int>(std::max(width, height) + kCodedPadding));

    // The default options turn the picture as its irot and imir boxes say.
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    heif_image* decodedImage = nullptr;
    error = heif_decode_image(handle.get(), &decodedImage, heif_colorspace_RGB,
                              heif_chroma_interleaved_RGB, options.get());
    const std::unique_ptr<heif_image, ImageRelease> decoded(decodedImage);
    messages.Finish();
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return {{}, NotTheClaimedSize(fileName)};
    if (error.code == heif_error_Memory_allocation_error)
        return {{}, StoreResult::NoMemory(fileName, width, height)};
    if (error.code != heif_error_Ok) return {{}, Refusal(fileName, error)};

    int stride = 0;
    const uint8_t* rgb =
        heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    // The handle's size is the one checked; a picture that decodes to another is not trusted.
    if (rgb == nullptr || decodedWidth != width || decodedHeight != height)
        return {{}, NotTheClaimedSize(fileName)};
    QImage picture = PictureMemory::Allocate(decodedWidth, decodedHeight);
    if (picture.isNull()) return {{}, StoreResult::NoMemory(fileName, width, height)};
    for (int y = 0; y < decodedHeight; ++y) {
        const uint8_t* in = rgb + qint64{stride} * y;
        uchar* out = picture.scanLine(y);
        for (int x = 0; x < decodedWidth; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0xFF;
        }
    }
    if (depth > 8) return {std::move(picture), StoreResult::LoadedShallower(fileName, depth)};
    return {std::move(picture), {}};
}

QImage::Format HeifDecoder::PixelsOf(QIODevice& device) {
    const QByteArray data = device.readAll();
    LibraryMessages quiet;
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return QImage::Format_Invalid;
    heif_context_set_maximum_image_size_limit(context.get(), std::numeric_limits<int>::max());
    heif_image_handle* primary = nullptr;
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                   static_cast<size_t>(data.size()), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
        return QImage::Format_Invalid;
    }
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    if (heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8)
        return alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    return alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
}

}  // namespace zarvik
