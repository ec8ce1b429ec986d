// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ChiSquare.h"
#include "Raster.h"
#include "RsAnalysis.h"
#include "SamplePairs.h"

namespace zarvik::detect {

inline constexpr int kChannels = 3;  // red, green, blue: bits 0-7, 8-15, 16-23

struct ChannelCounts {
    SpaCounts spa;
    RsCounts rs;
    Histogram histogram{};

    bool operator==(const ChannelCounts&) const = default;
};

// Everything the detectors need from a picture, gathered in one pass over its pixels.
struct PixelCounts {
    std::array<ChannelCounts, kChannels> channels;
    // Each channel's histogram over the first pixels in row-major order, for each prefix
    // (PrefixEnd) in turn; the last is the whole picture's.
    std::vector<std::array<Histogram, kChannels>> prefixes;

    bool operator==(const PixelCounts&) const = default;
};

// Where prefix `i` of `count` (1 to count) ends: the first i · pixels / count pixels,
// rounded down.
std::int64_t PrefixEnd(std::int64_t pixels, int i, int count);

// One pass over every pixel: each row's neighbouring pairs and groups of four, vector code
// where whole blocks of 32 pixels lie, and each value counted, with a snapshot of the
// counts at each of `prefixes` prefixes. A picture of more than a few megapixels is split
// into bands of rows, one for each of the processor's cores (up to four); `threads`, when
// not 0, sets the number of bands.
PixelCounts CountPixels(const ConstRaster& picture, int prefixes, unsigned threads = 0);

// The same counts, one value at a time from the definitions: the reference that the fast
// pass is checked against.
PixelCounts CountPixelsPlain(const ConstRaster& picture, int prefixes);

}  // namespace zarvik::detect
