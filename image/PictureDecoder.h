#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

#include "DecodedPicture.h"

namespace zarvik {

// Turns the bytes of a picture file into working pixels (QImage::Format_RGBX8888, one
// ColourValue per pixel). The uncompressed 24-bit BMP goes through BmpReader; every other
// file through QImageReader, so every format that Qt and its image plugins read can be
// loaded. Colour tables, grey and packed pixels become full colours; alpha is dropped and
// the colour channels keep the values the file stored.
class PictureDecoder {
  public:
    // A picture of 250 megapixels takes 1 GB as working pixels, and as much again once
    // the backup and the working picture part ways.
    static constexpr qint64 kMaxPixels = 250'000'000;

    explicit PictureDecoder(qint64 maxPixels = kMaxPixels) : maxPixels_(maxPixels) {}

    qint64 maxPixels() const { return maxPixels_; }

    // Opens `path` into `file` for reading, or says in the store's words why it cannot: no
    // such file, a folder, or the system's reason. Every loader starts here, so that the
    // window and the command line tell the same story.
    static StoreResult Open(const QString& path, QFile& file);

    // Reads the whole device from its current position. `fileName` is only used in messages.
    DecodedPicture Decode(QIODevice& device, const QString& fileName) const;

  private:
    DecodedPicture DecodeWithQt(QIODevice& device, const QString& fileName) const;
    bool TooLarge(QSize size) const;

    qint64 maxPixels_;
};

}  // namespace zarvik
