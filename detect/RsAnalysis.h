// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace zarvik::detect {

// RS analysis (Fridrich, Goljan and Du) over groups of four horizontally neighbouring values
// of one channel, x1 to x4, that do not overlap; a row's last one to three values form no
// group. A group's smoothness is f = |x2 - x1| + |x3 - x2| + |x4 - x3|. The mask [0, 1, 1, 0]
// flips the middle two values: F1 swaps 2k and 2k+1 (the lowest bit), F-1 swaps 2k-1 and 2k.
// A group is regular where flipping makes it rougher (f grows), singular where smoother.
// The same is counted on the picture with every lowest bit flipped.
struct RsCounts {
    // Which flip, on which picture.
    enum Kind {
        kMask,          // F1 on the middle values
        kNegativeMask,  // F-1 on the middle values
        kFlippedMask,   // F1 on the middle values, every lowest bit flipped first
        kFlippedNegative,
        kKinds
    };

    std::int64_t groups = 0;
    std::array<std::int64_t, kKinds> regular{};
    std::array<std::int64_t, kKinds> singular{};

    RsCounts& operator+=(const RsCounts& o) {
        groups += o.groups;
        for (int k = 0; k < kKinds; ++k) {
            regular[k] += o.regular[k];
            singular[k] += o.singular[k];
        }
        return *this;
    }
    bool operator==(const RsCounts&) const = default;
};

// The estimated share of values whose lowest bit carries a message, p = z / (z - 1/2), with
// z the root of smaller magnitude of
//   2(d1 + d0) z² + (d-0 - d-1 - d1 - 3 d0) z + d0 - d-0 = 0,
// where d = (regular - singular) / groups for the mask (d0), the negative mask (d-0), and
// both on the flipped picture (d1, d-1). Not clamped; 0 where there is nothing to estimate
// from.
double RsRate(const RsCounts& counts);

}  // namespace zarvik::detect
