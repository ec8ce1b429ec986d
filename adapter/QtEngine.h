// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "Raster.h"

// The one place where Qt's types meet the engine's: pictures become Rasters, and text
// becomes the Windows-1252 codes that the pixels carry, and back.
namespace zarvik {

// The engine's view over a working picture's own pixel memory (Format_RGBX8888, as the
// picture store keeps it). A picture whose memory is shared gets memory of its own first,
// through QImage::bits(); empty for a null picture or when that memory cannot be had.
// Throws std::invalid_argument for a picture in any other format: its words are not
// ColourValues.
Raster RasterOf(QImage& picture);

// A view for reading only: it never copies, even when the memory is shared, and its rows
// cannot be written. Throws as RasterOf() does.
ConstRaster ReadOnlyRasterOf(const QImage& picture);

// One code for each character; a character without a code becomes "?", and `unmapped`,
// when given, counts those.
std::string CodesOf(const QString& text, std::size_t* unmapped = nullptr);
QString TextOfCodes(std::string_view codes);

// The first `count` characters of the text, a surrogate pair counting as one, as the
// engine counts them.
QString FirstCharacters(const QString& text, std::size_t count);

}  // namespace zarvik
