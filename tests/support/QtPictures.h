// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <ostream>
#include <vector>

#include "ColourValue.h"

// gtest shows sizes as their bytes otherwise.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}

// Pictures for the tests of the libraries on Qt: QImages made from grids of ColourValues and
// back, pictures of a pattern or of noise, picture files, and files' bytes.
namespace zarvik::test {

using Grid = std::vector<std::vector<ColourValue>>;  // rows, top row first

// The ColourValue of a pixel of an RGBX8888 picture.
ColourValue At(const QImage& picture, int x, int y);

// The ColourValues of an RGBX8888 picture.
Grid Colours(const QImage& picture);

// True when every word's top byte is the opaque 0xFF that RGBX8888 requires.
bool TopBytesOpaque(const QImage& picture);

// An RGBX8888 picture of those colours.
QImage FromColours(const Grid& grid);

// Seeded random colours, with the extremes 0 and 2^24 - 1 always among them.
Grid RandomColours(int width, int height, unsigned seed);

// An RGB888 picture whose every pixel differs from its neighbours in a pattern that is easy
// to tell: red 7x, green 13y, blue x ^ y.
QImage PatternPicture(int width, int height);

// An RGBX8888 picture of seeded random colours, as the window saves them.
QImage NoisePicture(int width, int height, unsigned seed);

// A file of noise in `format`, which no format can squeeze much: cutting it loses pixels.
QByteArray NoiseFile(const char* format, int width = 96, int height = 64);

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace zarvik::test
