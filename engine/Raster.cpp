#include "Raster.h"

#include <stdexcept>

namespace zarvik {

Raster::Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride)
    : pixels_(pixels), width_(width), height_(height), stride_(stride) {
    if (width < 0 || height < 0) throw std::invalid_argument("Raster: negative size");
    if (stride < width) throw std::invalid_argument("Raster: row stride shorter than a row");
    if (pixels == nullptr && width > 0 && height > 0)
        throw std::invalid_argument("Raster: no pixel memory for a non-empty grid");
}

}  // namespace zarvik
