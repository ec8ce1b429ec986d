#pragma once

#include <QImage>
#include <QString>

#include "DecodedPicture.h"
#include "Progress.h"
#include "Raster.h"

namespace zarvik {

// Picture files as LOAD IMAGE reads them, without the window's picture views: the same
// checks and messages as the image store, the same decoder, and saving through the same
// 24-bit BMP writer (BmpWriter::Save), which replaces a file only once the new one is whole.
// `progress`, when given, follows the reading of the file.
DecodedPicture LoadPictureFile(const QString& path, ProgressSink* progress = nullptr);

// The engine's view over the picture's own pixel memory; the picture must be in the working
// format, as LoadPictureFile() gives it.
Raster RasterOf(QImage& picture);

}  // namespace zarvik
