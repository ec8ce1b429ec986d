// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "Raster.h"

namespace zarvik {

// A picture's rows, handed out one at a time. A read needs only the rows its walk visits,
// and a message that ends in the first rows should cost as little in a huge picture as in a
// small one: the rows may lie in memory or in a file that is read only as the walk gets there.
class RowSource {
  public:
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The pixel words of row `y` (0 <= y < height()), as a Raster holds them. The words stay
    // valid only until the next call.
    virtual const std::uint32_t* Row(int y) = 0;

  protected:
    ~RowSource() = default;
};

// The rows of a picture that lies in memory whole.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class RasterRows final : public RowSource {
  public:
    explicit RasterRows(const ConstRaster& raster) : raster_(raster) {}
    int width() const override { return raster_.width(); }
    int height() const override { return raster_.height(); }
    const std::uint32_t* Row(int y) override { return raster_.row(y); }

  private:
    ConstRaster raster_;
};

// A source as PixelWalker holds it: a handle that it may copy, with the rows a Raster's way.
class WalkedRows {
  public:
    explicit WalkedRows(RowSource& source)
        : source_(&source), width_(source.width()), height_(source.height()) {}
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::uint32_t* row(int y) const { return source_->Row(y); }

  private:
    RowSource* source_;
    int width_;
    int height_;
};

}  // namespace zarvik
