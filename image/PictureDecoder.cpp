#include "PictureDecoder.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <limits>

#include "BmpReader.h"

namespace zarvik {

namespace {

// Qt refuses to allocate an image beyond its allocation limit (128 MB by default, some
// 32 megapixels). Decoders may produce up to 16 bytes a pixel (four float channels) before
// we convert, so the limit must cover that for our largest picture.
constexpr qint64 kMostBytesPerDecodedPixel = 16;

// The working format drops alpha. Converting from a premultiplied format would first divide
// the colour channels by alpha, changing the values the file stored; reading the same bytes
// as the matching straight format keeps them.
QImage::Format StraightAlphaFormat(QImage::Format format) {
    switch (format) {
        case QImage::Format_ARGB32_Premultiplied:
            return QImage::Format_ARGB32;
        case QImage::Format_RGBA8888_Premultiplied:
            return QImage::Format_RGBA8888;
        case QImage::Format_RGBA64_Premultiplied:
            return QImage::Format_RGBA64;
        case QImage::Format_RGBA16FPx4_Premultiplied:
            return QImage::Format_RGBA16FPx4;
        case QImage::Format_RGBA32FPx4_Premultiplied:
            return QImage::Format_RGBA32FPx4;
        case QImage::Format_A2BGR30_Premultiplied:
            return QImage::Format_BGR30;
        case QImage::Format_A2RGB30_Premultiplied:
            return QImage::Format_RGB30;
        default:
            return format;
    }
}

}  // namespace

StoreResult PictureDecoder::Open(const QString& path, QFile& file) {
    const QFileInfo info(path);
    if (!info.exists()) return StoreResult::NotFound(path);
    if (info.isDir()) return StoreResult::IsFolder(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) return StoreResult::CannotOpen(path, file.errorString());
    return {};
}

DecodedPicture PictureDecoder::Decode(QIODevice& device, const QString& fileName) const {
    const qint64 start = device.pos();
    if (device.size() - start <= 0) return {{}, StoreResult::Empty(fileName)};
    if (auto fast = BmpReader::Read(device, fileName, maxPixels_)) return std::move(*fast);
    if (!device.seek(start)) return {{}, StoreResult::ReadFailed(fileName, device.errorString())};
    return DecodeWithQt(device, fileName);
}

DecodedPicture PictureDecoder::DecodeWithQt(QIODevice& device, const QString& fileName) const {
    const qint64 limitMB = maxPixels_ * kMostBytesPerDecodedPixel / (1 << 20) + 1;
    QImageReader::setAllocationLimit(
        static_cast<int>(std::min<qint64>(limitMB, std::numeric_limits<int>::max())));

    // No format hint: the file's content decides, whatever its name says.
    QImageReader reader(&device);
    if (!reader.canRead()) return {{}, StoreResult::NotAPicture(fileName)};
    const QSize announced = reader.size();
    if (announced.isValid() && TooLarge(announced)) {
        return {{},
                StoreResult::TooLarge(fileName, announced.width(), announced.height(), maxPixels_)};
    }
    QImage picture;
    if (!reader.read(&picture)) {
        const bool saysWhy = reader.error() != QImageReader::UnknownError;
        return {{}, StoreResult::Damaged(fileName, saysWhy ? reader.errorString() : QString())};
    }
    if (TooLarge(picture.size())) {
        return {{}, StoreResult::TooLarge(fileName, picture.width(), picture.height(), maxPixels_)};
    }

    // Both steps work in place when the formats allow it, as they do for what the common
    // decoders produce; otherwise Qt allocates the converted picture.
    const QSize size = picture.size();
    picture.reinterpretAsFormat(StraightAlphaFormat(picture.format()));
    picture.convertTo(QImage::Format_RGBX8888);
    if (picture.isNull()) return {{}, StoreResult::NoMemory(fileName, size.width(), size.height())};
    return {std::move(picture), {}};
}

bool PictureDecoder::TooLarge(QSize size) const {
    return qint64{size.width()} * size.height() > maxPixels_;
}

}  // namespace zarvik
