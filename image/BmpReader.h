// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

#include "BmpHeader.h"
#include "BmpLayout.h"
#include "DecodedPicture.h"

namespace zarvik {

// A fast reader for the one kind of file that this program writes: the uncompressed 24-bit
// BMP, with rows stored bottom-up or top-down. It reads the pixel data in small chunks
// straight into working pixels, which makes loading it several times faster than the general
// decoder (whose conversion loop is generic and whose memory is touched twice).
//
// Everything in the headers is checked before any pixel is read, and nothing is read
// outside what the file holds: a hostile header can at worst produce a failure value.
class BmpReader {
  public:
    // Reads from the device's current position. std::nullopt means "not a file of this kind"
    // (another depth, compression or header); the caller
    // hands those to the general decoder, after seeking back. Otherwise the result is the
    // decoded picture or the reason it could not be loaded, naming `fileName`.
    static std::optional<DecodedPicture> Read(QIODevice& device, const QString& fileName,
                                              qint64 maxPixels);

    // What Read() makes of a file's headers before it reads a pixel: where the rows lie, or
    // why the file is refused.
    struct Plan {
        std::optional<BmpLayout> layout;
        StoreResult refusal;  // without a layout
    };
    // std::nullopt for a file that Read() leaves to other readers; `fileBytes` counts from
    // the headers' start to the file's end.
    static std::optional<Plan> Check(const BmpHeader& header, qint64 fileBytes,
                                     const QString& fileName, qint64 maxPixels);
};

}  // namespace zarvik
