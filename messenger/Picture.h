// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Raster.h"

namespace zarvik::messenger {

// A picture as JPEG takes it: 8-bit red, green and blue, interleaved, rows packed.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // width * height * 3

    std::uint8_t* pixel(int x, int y) {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// One channel of real values, rows packed: the luminance the reader works on.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

Rgb RgbOf(ConstRaster raster);
// `picture` less `left` columns on the left and `top` rows at the top, as a crop by a
// messenger or an editor leaves it; throws std::invalid_argument for a cut that leaves
// nothing.
Rgb CropOf(const Rgb& picture, int left, int top);
// JPEG's luminance (ITU-R BT.601 weights, as libjpeg converts).
Plane LumaOf(const Rgb& rgb);
// The top-left `width` by `height` of `plane` from (x, y) on; both must lie inside it.
Plane Cropped(const Plane& plane, int x, int y, int width, int height);

}  // namespace zarvik::messenger
