// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

// Which blocks can take the lattice's change unseen. After Watson's model (1993): the eye's
// threshold for a coefficient grows with the block's brightness (luminance masking) and
// with the texture around it (contrast masking, here from the block's other
// coefficients, which the embedding leaves alone). A block is written only where the
// lattice's typical change, pooled over its nine slots, stays under that threshold;
// smooth sky and flat walls stay exactly as a plain JPEG has them.
namespace zarvik::messenger {

// A block's 64 coefficients in DCT units (dequantised), natural order.
using BlockValues = std::array<float, 64>;

// The pooled visibility of the lattice's change in this block: below 1 hides it.
float Visibility(const BlockValues& block);

// The writer writes blocks whose visibility is below a level: the first of these whose
// change, guessed at most kChangeShare of the plain JPEG's own error and then measured,
// keeps the picture within kMostDrop decibels of the plain JPEG. Most photographs take the
// first (about half of a landscape's blocks, 0.6 to 1.6 dB below a plain JPEG); a smooth
// one, whose plain JPEG is already very close, a lower one.
inline constexpr std::array<float, 4> kWriteLevels = {2.5f, 2.0f, 1.6f, 1.3f};
// Where the usual level writes too few blocks for the message (a smooth photograph), the
// writer goes higher while the change allows, the flattest eighth still left alone.
inline constexpr std::array<float, 2> kRaisedLevels = {3.0f, 3.6f};
// Every level the writer may have used, the usual first.
inline constexpr std::array<float, 6> kReadLevels = {2.5f, 2.0f, 1.6f, 1.3f, 3.0f, 3.6f};
inline constexpr double kChangeShare = 1.2;  // about 3.4 dB: a loose first guess
inline constexpr double kMostDrop = 2.4;
// The reader's ramp of weights, as shares of the level: full below the first, none above
// the second.
inline constexpr float kReadFullBelow = 0.85f;
inline constexpr float kReadNoneAbove = 1.2f;

// Which blocks the writer writes at `level`: those whose visibility (from their JPEG values,
// `blocks`) is below it, and never the flattest eighth of the picture (by the deviation of
// the picture's own pixels, `picture`, the same blocks before JPEG), whatever their
// brightness.
std::vector<bool> WrittenBlocks(const std::vector<BlockValues>& blocks,
                                const std::vector<BlockValues>& picture, float level);

// The sum of squares a written block's values change by, on average (each slot's value
// moves to a point anywhere within a lattice step either way).
double ExpectedChange();

// The reader's weight of each block, 0 to 1: full where the writer would surely have
// written, none where it surely would not, and a ramp between, since re-encoding moves
// every measure a little.
std::vector<float> ReadWeights(const std::vector<BlockValues>& blocks, float level);

}  // namespace zarvik::messenger
