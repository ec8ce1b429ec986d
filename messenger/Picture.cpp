// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures between the engine's rasters, JPEG's RGB and the reader's luminance plane.
#include "Picture.h"

#include <algorithm>
#include <stdexcept>

namespace zarvik::messenger {

Rgb RgbOf(ConstRaster raster) {
    Rgb out{raster.width(), raster.height(), {}};
    out.bytes.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t* row = raster.row(y);
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* p = out.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(row[x]);
            p[1] = static_cast<std::uint8_t>(row[x] >> 8);
            p[2] = static_cast<std::uint8_t>(row[x] >> 16);
        }
    }
    return out;
}

Rgb CropOf(const Rgb& picture, int left, int top) {
    if (left < 0 || top < 0 || left >= picture.width || top >= picture.height)
        throw std::invalid_argument("crop outside the picture");
    Rgb out{picture.width - left, picture.height - top, {}};
    out.bytes.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(picture.pixel(left, y + top), static_cast<std::size_t>(out.width) * 3,
                    out.pixel(0, y));
    return out;
}

Plane LumaOf(const Rgb& rgb) {
    Plane out{rgb.width, rgb.height, {}};
    out.values.resize(static_cast<std::size_t>(rgb.width) * rgb.height);
    for (std::size_t i = 0; i < out.values.size(); ++i) {
        const std::uint8_t* p = rgb.bytes.data() + i * 3;
        out.values[i] = 0.299f * static_cast<float>(p[0]) + 0.587f * static_cast<float>(p[1]) +
                        0.114f * static_cast<float>(p[2]);
    }
    return out;
}

Plane Cropped(const Plane& plane, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > plane.width ||
        y + height > plane.height)
        throw std::invalid_argument("crop outside the plane");
    Plane out{width, height, {}};
    out.values.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out.values[static_cast<std::size_t>(row) * width + col] = plane.at(x + col, y + row);
    return out;
}

}  // namespace zarvik::messenger
