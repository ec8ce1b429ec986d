// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>

#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// How many pixels the password's walk visits. The same pixels carry the message at every
// level, so one walk answers for all 24.
std::int64_t VisitedPixels(const ConstRaster& raster, const StepSequence& steps);

// The same count from the picture's size alone: which pixels the walk visits depends on the
// width, the height and the strides, never on the pixels, so this reads no picture and may run
// beside anything that changes one. It takes a few steps per row for each character of the
// password. Nothing when `stop` is asked for before the count is done.
std::optional<std::int64_t> VisitedPixels(int width, int height, const StepSequence& steps,
                                          std::stop_token stop);

// The most characters of text that fit whole, the frame and its closing marker included,
// when `visited` pixels carry `level` bits each.
std::int64_t ExactMaxChars(std::int64_t visited, int level);

// The lowest level at which `chars` characters fit whole; none when not even level 24 holds
// them.
std::optional<int> LowestLevelFor(std::int64_t chars, std::int64_t visited);

}  // namespace zarvik
