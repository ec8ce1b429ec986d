// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "Carrier.h"
#include "Jpeg.h"
#include "Masking.h"
#include "Picture.h"

// A picture's 8 by 8 blocks as the reader needs them: every coefficient in DCT units, the
// same units a JPEG's quantised coefficient times its quantiser is in (JPEG's orthonormal
// DCT of the values less 128).
namespace zarvik::messenger {

struct BlockGrid {
    int blocksWide = 0;
    int blocksHigh = 0;
    std::vector<BlockValues> blocks;  // row by row

    const BlockValues& block(int bx, int by) const {
        return blocks[static_cast<std::size_t>(by) * blocksWide + bx];
    }
};

// The whole blocks of `plane` whose grid starts at (x, y).
BlockGrid BlocksOf(const Plane& plane, int x = 0, int y = 0);
// The slot coefficients alone (Carrier.h's kSlotCoefficients, in that order) of every
// `step`-th block across and down of `plane`'s grid from (x, y): a few times cheaper than
// the whole blocks, for a search that tries every grid a crop may have left.
struct SlotSample {
    int bx = 0;  // the block, in the grid from (x, y)
    int by = 0;
    std::array<float, kSlotsPerBlock> values{};
};
std::vector<SlotSample> SlotSamplesOf(const Plane& plane, int x, int y, int step);

// The whole blocks of a JPEG's luminance, dequantised.
BlockGrid BlocksOf(const jpeg::Luma& luma);

}  // namespace zarvik::messenger
