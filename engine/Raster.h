// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ColourValue.h"

namespace zarvik {

// Throws std::invalid_argument when the geometry cannot describe real memory.
void CheckRasterGeometry(const void* pixels, int width, int height, std::ptrdiff_t stride);

// A non-owning view over pixel memory: one 32-bit word per pixel whose low 24 bits are
// the pixel's ColourValue. The top byte belongs to the owner (an image format may require
// it to be 0xFF) and is never changed here. Rows may be padded: `stride` counts words from
// the start of one row to the start of the next.
//
// As with std::span, the word type says whether the view may write: Raster writes,
// ConstRaster only reads, so a picture that must not change (one whose memory is shared)
// is handed to the engine as a view whose rows cannot be written.
template <class Word>
class BasicRaster {
  public:
    BasicRaster() = default;
    BasicRaster(Word* pixels, int width, int height, std::ptrdiff_t stride)
        : pixels_(pixels), width_(width), height_(height), stride_(stride) {
        CheckRasterGeometry(pixels, width, height, stride);
    }
    BasicRaster(Word* pixels, int width, int height) : BasicRaster(pixels, width, height, width) {}

    // A view that writes reads as well, as std::span<T> becomes std::span<const T>. A
    // template, so that it is never taken for the copy constructor.
    template <class Other, class = std::enable_if_t<std::is_same_v<const Other, Word>>>
    BasicRaster(const BasicRaster<Other>& other)  // NOLINT(google-explicit-constructor)
        : pixels_(other.row(0)),
          width_(other.width()),
          height_(other.height()),
          stride_(other.stride()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // kNoColour outside the grid.
    ColourValue ReadPixel(int x, int y) const {
        if (!contains(x, y)) return kNoColour;
        return static_cast<ColourValue>(row(y)[x] & kColourMask);
    }

    // Sets exactly that pixel to exactly `value`; does nothing outside the grid.
    void WritePixel(int x, int y, ColourValue value) requires(!std::is_const_v<Word>) {
        if (!contains(x, y)) return;
        Word& word = row(y)[x];
        word = (word & ~kColourMask) | (static_cast<std::uint32_t>(value) & kColourMask);
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Word* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }

  private:
    Word* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

using Raster = BasicRaster<std::uint32_t>;
using ConstRaster = BasicRaster<const std::uint32_t>;

}  // namespace zarvik
