// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zarvik {

// A 24-bit colour: red in bits 0-7, green in 8-15, blue in 16-23, bits 24-31 zero.
// Read as a 24-character bit string its first eight characters are blue and its last
// eight red, so the low bits that carry a message are red ones first.
using ColourValue = std::int32_t;

// What ReadPixel gives outside the grid: no colour.
inline constexpr ColourValue kNoColour = -1;

inline constexpr std::uint32_t kColourMask = 0x00FFFFFFu;

inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 24;

}  // namespace zarvik
