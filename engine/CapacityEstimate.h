// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "StepSequence.h"

namespace zarvik {

// Roughly how many characters of text fit: the pixels divided by the average walk
// distance that one character takes, less the frame. It ignores row ends and the last
// character's fit, so it can miss by a few characters either way.
std::int64_t EstimateMaxChars(const StepSequence& steps, int level, int width, int height);

// The capacity label's text for a password of Windows-1252 codes (empty or not).
std::string EstimateLabel(std::string_view password, int level, int width, int height);

}  // namespace zarvik
