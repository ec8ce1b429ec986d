// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zarvik::detect {

// Sample Pairs Analysis (Dumitrescu, Wu and Wang) over the pairs (u, v) of horizontally
// neighbouring values of one channel, u left of v:
//   X: v even and u < v, or v odd and u > v;
//   Z: u = v;
//   W: u and v differ in the lowest bit only, (2k, 2k+1) or (2k+1, 2k);
//   Y: the rest, so |Y| = pairs - |X| - |Z|.
// In a natural picture |X| and |Y| are about equal; overwriting low bits moves pairs from
// X to Y in a way that the estimate undoes.
struct SpaCounts {
    std::int64_t pairs = 0;
    std::int64_t x = 0;
    std::int64_t z = 0;
    std::int64_t w = 0;

    SpaCounts& operator+=(const SpaCounts& o) {
        pairs += o.pairs;
        x += o.x;
        z += o.z;
        w += o.w;
        return *this;
    }
    bool operator==(const SpaCounts&) const = default;
};

// The estimated share of values whose lowest bit carries a message: the smaller root p of
//   (|W| + |Z|) / 2 · p² + (2|X| − |P|) · p + |Y| − |X| = 0,
// the real part where the roots are complex. Not clamped: it may fall below 0 or above 1,
// and is 0 where there is nothing to estimate from.
double SpaRate(const SpaCounts& counts);

}  // namespace zarvik::detect
