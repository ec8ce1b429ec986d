#pragma once

#include <cstddef>
#include <cstdint>

#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// Walks the picture from its top-left pixel, jumping by the password's strides in turn.
// Strides carry over from the end of one row into the next; a stride that passes a whole
// row skips it. `visit(word, x, y)` gets each visited pixel's memory word and returns
// false to end the walk there. `x` and `y` are the caller's: they start at 0 and are left
// at the pixel that ended the walk, or past the last row when it ran off the picture.
template <class Visit>
void WalkPixels(const Raster& raster, const StepSequence& steps, std::int32_t& x, std::int32_t& y,
                Visit&& visit) {
    const int W = raster.width();
    const int H = raster.height();
    const int* const strides = steps.strides().data();
    const std::size_t count = steps.size();
    std::size_t next = 0;
    x = 0;
    y = 0;
    if (raster.empty()) {
        y = H;
        return;
    }
    std::uint32_t* row = raster.row(0);
    while (y < H) {
        while (x < W) {
            if (!visit(row[x], x, y)) return;
            x += strides[next];
            if (++next == count) next = 0;
        }
        x -= W;
        ++y;
        if (y < H) row += raster.stride();
    }
}

}  // namespace zarvik
