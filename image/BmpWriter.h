// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include "BmpHeader.h"
#include "FileName.h"
#include "StoreResult.h"

namespace zarvik {

// Writes a picture as the standard Windows bitmap with 24 bits per pixel: the 14-byte file
// header, the 40-byte information header (positive height, one plane, no compression, no
// colour table), then the rows from the bottom one up, each pixel as its blue, green and red
// bytes, each row padded with zero bytes to a multiple of 4. Every ColourValue reaches the
// file exactly, so hidden bits survive.
class BmpWriter {
  public:
    static constexpr int kHeaderBytes = BmpHeader::kBytes;

    // The file's size in bytes, or -1 when a BMP cannot hold the picture.
    static qint64 FileSize(int width, int height);

    // Writes the whole file to the device; false if the device refused a write. A picture in
    // another format than RGBX8888 is converted first.
    static bool Write(const QImage& picture, QIODevice& device);

    // Writes the file at `path` through a temporary file that replaces the old one only when
    // it is complete, so a failure leaves any existing file exactly as it was. Only a regular
    // file is replaced, and a file with other names (hard links) is saved with a warning
    // (StoreResult::warns()): they keep the old picture. The standard output
    // (FileName::StandardOutput()) is written in place.
    static StoreResult Save(const QImage& picture, const FileName& path);
};

}  // namespace zarvik
