#pragma once

#include <cstdint>
#include <optional>

#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// How many pixels the password's walk visits. The same pixels carry the message at every
// level, so one walk answers for all 24.
std::int64_t VisitedPixels(const ConstRaster& raster, const StepSequence& steps);

// The most characters of text that fit whole, the frame and its closing marker included,
// when `visited` pixels carry `level` bits each.
std::int64_t ExactMaxChars(std::int64_t visited, int level);

// The lowest level at which `chars` characters fit whole; none when not even level 24 holds
// them.
std::optional<int> LowestLevelFor(std::int64_t chars, std::int64_t visited);

}  // namespace zarvik
