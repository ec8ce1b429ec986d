// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "RsAnalysis.h"
#include "SamplePairs.h"

namespace zarvik::detect {

// The pair and group counts of the three channels, row by row.
struct RowTally {
    std::array<SpaCounts, 3> spa;
    std::array<RsCounts, 3> rs;

    bool operator==(const RowTally&) const = default;
};

// Sample pairs (x, x+1) for x in [from, to), one value at a time.
void CountPairsPlain(const std::uint32_t* row, int from, int to, RowTally& tally);

// Groups of four starting at 4g for g in [from, to), one value at a time, each flip applied
// as defined and each smoothness summed.
void CountGroupsPlain(const std::uint32_t* row, int from, int to, RowTally& tally);

// A whole row of `width` pixels, its pairs and groups counted too: vector code for blocks of 64
// pixels that have a pixel after them, the plain code for the rest.
void CountRow(const std::uint32_t* row, int width, RowTally& tally);

class PairedCounter;

// As CountRow, counting the row's values into `values` block by block on the way: the value
// counts keep the load and store units busy while the vector units work on the blocks,
// where one after the other each would wait for the other.
void CountRowAndValues(const std::uint32_t* row, int width, RowTally& tally, PairedCounter& values);

// The plain code for the whole row.
void CountRowPlain(const std::uint32_t* row, int width, RowTally& tally);

}  // namespace zarvik::detect
