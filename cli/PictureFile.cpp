#include "PictureFile.h"

#include <QFile>

#include "PictureDecoder.h"
#include "ProgressFile.h"

namespace zarvik {

DecodedPicture LoadPictureFile(const QString& path, ProgressSink* progress) {
    QFile file;
    if (StoreResult opened = PictureDecoder::Open(path, file); !opened.ok()) return {{}, opened};
    if (progress == nullptr) return PictureDecoder().Decode(file, path);
    ProgressFile followed(file, *progress);
    return PictureDecoder().Decode(followed, path);
}

Raster RasterOf(QImage& picture) {
    Q_ASSERT(picture.format() == QImage::Format_RGBX8888);
    if (picture.isNull()) return {};
    // The only holder of its memory, so bits() hands it over without a copy.
    auto* words = reinterpret_cast<std::uint32_t*>(picture.bits());
    return {words, picture.width(), picture.height(), picture.bytesPerLine() / 4};
}

}  // namespace zarvik
