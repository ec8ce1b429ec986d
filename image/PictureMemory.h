// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <limits>

namespace zarvik {

// Pixel memory for working pictures: QImage::Format_RGBX8888, whose 32-bit words hold a
// ColourValue in their low 24 bits on a little-endian machine.
//
// Large pictures get memory that the kernel may back with transparent huge pages. Touching
// freshly mapped memory for the first time costs far more per megabyte than copying into it
// once it is mapped, and huge pages cut that first-touch cost roughly 25-fold; for a picture
// of tens of megapixels that is most of the cost of a load.
class PictureMemory {
  public:
    // The widest picture Qt can hold at `depth` bits a pixel: a row's bits must fit an int.
    static constexpr qint64 WidestFor(int depth) {
        return (qint64{std::numeric_limits<int>::max()} - 31) / depth;
    }

    // A width x height picture with undefined pixels; null if the memory cannot be had.
    static QImage Allocate(int width, int height);

    // The same pixels (of an RGBX8888 picture) in memory of their own; null if the memory
    // cannot be had.
    static QImage Copy(const QImage& picture);
    // The same into `into`, a picture of the same size that nothing else shares, which is
    // returned; null if `into` does not fit.
    static QImage CopyInto(const QImage& picture, QImage into);
};

}  // namespace zarvik
