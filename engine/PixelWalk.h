// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// Walks the picture from its top-left pixel, jumping by the password's strides in turn.
// Strides carry over from the end of one row into the next; a stride that passes a whole
// row skips it.
//
// The walker hands out visited pixels in runs rather than one by one: when every stride
// is the same, all the pixels it visits in one row form one evenly spaced run, which the
// caller's loop can process at memory speed. The runs are writable only over a Raster: a
// walker over a ConstRaster hands out words to read. `Rows` is a Raster or anything that
// hands out rows as one does (width(), height(), row(y)); a row is asked for again each time
// the walk comes to it, and its words are used only until the next row is asked for.
template <class Rows>
class PixelWalker {
    using Word = std::remove_pointer_t<decltype(std::declval<const Rows&>().row(0))>;

  public:
    PixelWalker(const Rows& raster, const StepSequence& steps)
        : raster_(raster), strides_(steps.strides().data()), count_(steps.size()) {
        const auto& s = steps.strides();
        if (std::all_of(s.begin(), s.end(), [&](int stride) { return stride == s.front(); }))
            uniform_ = s.front();
    }

    // Visits up to `count` pixels in walk order, handing them to `run(first, step, n)`: n
    // pixel words at first[0], first[step], ... Returns how many were visited: fewer than
    // `count` only when the walk ran off the picture.
    template <class Run>
    std::int64_t Advance(std::int64_t count, Run&& run) {
        const int W = raster_.width();
        const int H = raster_.height();
        std::int64_t done = 0;
        while (done < count && y_ < H) {
            if (x_ >= W) {
                x_ -= W;
                ++y_;
                continue;
            }
            Word* row = raster_.row(y_);
            if (uniform_ > 0) {
                const std::int64_t n =
                    std::min<std::int64_t>((W - 1 - x_) / uniform_ + 1, count - done);
                run(row + x_, std::ptrdiff_t{uniform_}, n);
                lastX_ = x_ + static_cast<std::int32_t>((n - 1) * uniform_);
                x_ += static_cast<std::int32_t>(n * uniform_);
                done += n;
            } else {
                while (x_ < W && done < count) {
                    run(row + x_, std::ptrdiff_t{1}, std::int64_t{1});
                    lastX_ = x_;
                    x_ += strides_[next_];
                    if (++next_ == count_) next_ = 0;
                    ++done;
                }
            }
            lastY_ = y_;
        }
        return done;
    }

    // The next pixel to visit; y() reaches the height once the walk has run off the picture.
    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }
    // The pixel visited last.
    std::int32_t lastX() const { return lastX_; }
    std::int32_t lastY() const { return lastY_; }

  private:
    Rows raster_;
    const int* strides_;
    std::size_t count_;
    std::size_t next_ = 0;
    int uniform_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};

}  // namespace zarvik
