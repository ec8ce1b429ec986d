#include "ExactCapacity.h"

#include <algorithm>
#include <limits>

#include "ColourValue.h"
#include "Payload.h"
#include "PixelWalk.h"

namespace zarvik {

std::int64_t VisitedPixels(const ConstRaster& raster, const StepSequence& steps) {
    PixelWalker walker(raster, steps);
    return walker.Advance(std::numeric_limits<std::int64_t>::max(),
                          [](const std::uint32_t*, std::ptrdiff_t, std::int64_t) {});
}

std::int64_t ExactMaxChars(std::int64_t visited, int level) {
    return std::max<std::int64_t>(visited * level / 8 - kFrameLength, 0);
}

std::optional<int> LowestLevelFor(std::int64_t chars, std::int64_t visited) {
    for (int level = kMinLevel; level <= kMaxLevel; ++level)
        if (ExactMaxChars(visited, level) >= chars) return level;
    return std::nullopt;
}

}  // namespace zarvik
