#pragma once

#include <cstddef>
#include <cstdint>

#include "ColourValue.h"

namespace zarvik {

// A non-owning view over pixel memory: one 32-bit word per pixel whose low 24 bits are
// the pixel's ColourValue. The top byte belongs to the owner (an image format may require
// it to be 0xFF) and is never changed here. Rows may be padded: `stride` counts words from
// the start of one row to the start of the next.
class Raster {
  public:
    Raster() = default;
    // Throws std::invalid_argument when the geometry cannot describe real memory.
    Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride);
    Raster(std::uint32_t* pixels, int width, int height) : Raster(pixels, width, height, width) {}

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
    void WritePixel(int x, int y, ColourValue value) {
        if (!contains(x, y)) return;
        std::uint32_t& word = row(y)[x];
        word = (word & ~kColourMask) | (static_cast<std::uint32_t>(value) & kColourMask);
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }

  private:
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

}  // namespace zarvik
