// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "BlockDct.h"
#include "Carrier.h"
#include "Picture.h"

// Finding the frame under known keys: in a grid of blocks placed on the written grid at a
// given block offset, then in every place a messenger may have moved the grid to.
namespace zarvik::messenger {

// The greatest crop from the top or the left the reader looks behind, in pixels.
inline constexpr int kMostCrop = 40;

// Where a grid of blocks sits on the written picture: its block (0, 0) is the written
// block (offsetX, offsetY) of a picture written with blocksWide by blocksHigh blocks.
struct Placement {
    int offsetX = 0;
    int offsetY = 0;
    int blocksWide = 0;
    int blocksHigh = 0;
};

// The carriers of the written sizes a search tries, each made once.
class Carriers {
  public:
    explicit Carriers(const Keys& keys) : keys_(keys) {}
    const Carrier& For(int blocksWide, int blocksHigh);

  private:
    const Keys& keys_;
    std::map<std::pair<int, int>, Carrier> carriers_;
};

// Each block's weight in the reader's sums (ReadWeights) at a writer's level.
std::vector<float> Weights(const BlockGrid& grid, float level);

// The opened frame's packed content, when the grid holds one at any level. `sharpen` undoes the
// blur of a resize: a coefficient of frequencies (u, v) is taken as 1 + sharpen (u^2 + v^2) times
// its value.
std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid, const Placement& placement,
                                                  const Keys& keys);
std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid, const Placement& placement,
                                                  const Carrier& carrier, const Keys& keys,
                                                  float sharpen = 0);
std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid,
                                                  const std::vector<float>& weights,
                                                  const Placement& placement, Carriers& carriers,
                                                  const Keys& keys, float sharpen);
// The same with the placement's carrier made already.
std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid,
                                                  const std::vector<float>& weights,
                                                  const Placement& placement,
                                                  const Carrier& carrier, const Keys& keys,
                                                  float sharpen);

// The same for a JPEG (its coefficients first, then its pixels) or a luminance plane:
// as it is, scaled back to each written size, then behind small crops.
std::optional<std::vector<std::uint8_t>> FindBody(std::span<const std::uint8_t> jpeg,
                                                  const Keys& keys);
std::optional<std::vector<std::uint8_t>> FindBody(const Plane& luma, const Keys& keys);

// In a JPEG's own coefficients alone: where a re-encoding at the written size leaves it.
std::optional<std::vector<std::uint8_t>> FindInCoefficients(std::span<const std::uint8_t> jpeg,
                                                            const Keys& keys);
// Behind crops of up to kMostCrop pixels from the top and left alone.
std::optional<std::vector<std::uint8_t>> FindBehindCrops(const Plane& luma, const Keys& keys);

// The most codewords a grid of that many blocks carries at kLeastCopies.
std::size_t MostCodewords(int blocksWide, int blocksHigh);

}  // namespace zarvik::messenger
