// SPDX-License-Identifier: GPL-3.0-or-later
// The forward DCT of a plane's blocks, and a JPEG's coefficients brought to the same units.
#include "BlockDct.h"

#include <array>
#include <cmath>
#include <numbers>

#include "Carrier.h"

namespace zarvik::messenger {

namespace {

// basis[u][x] = c(u) / 2 * cos((2x + 1) u pi / 16), so that a block's DCT is B f B^T.
std::array<std::array<float, 8>, 8> Basis() {
    std::array<std::array<float, 8>, 8> basis{};
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) {
            const double c = u == 0 ? std::sqrt(0.5) : 1.0;
            basis[static_cast<std::size_t>(u)][static_cast<std::size_t>(x)] =
                static_cast<float>(c / 2 * std::cos((2 * x + 1) * u * std::numbers::pi / 16));
        }
    return basis;
}

}  // namespace

BlockGrid BlocksOf(const Plane& plane, int x, int y) {
    static const std::array<std::array<float, 8>, 8> kBasis = Basis();
    BlockGrid grid;
    grid.blocksWide = std::max(0, (plane.width - x) / 8);
    grid.blocksHigh = std::max(0, (plane.height - y) / 8);
    grid.blocks.resize(static_cast<std::size_t>(grid.blocksWide) * grid.blocksHigh);
    for (int by = 0; by < grid.blocksHigh; ++by)
        for (int bx = 0; bx < grid.blocksWide; ++bx) {
            // Rows first: rows[r][u] = sum_x f[r][x] basis[u][x].
            std::array<std::array<float, 8>, 8> rows{};
            for (int r = 0; r < 8; ++r) {
                const std::size_t start = static_cast<std::size_t>(y + by * 8 + r) *
                                              static_cast<std::size_t>(plane.width) +
                                          static_cast<std::size_t>(x + bx * 8);
                const float* line = plane.values.data() + start;
                for (int u = 0; u < 8; ++u) {
                    float sum = 0;
                    for (int c = 0; c < 8; ++c)
                        sum += (line[c] - 128.0f) *
                               kBasis[static_cast<std::size_t>(u)][static_cast<std::size_t>(c)];
                    rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(u)] = sum;
                }
            }
            BlockValues& out = grid.blocks[static_cast<std::size_t>(by) * grid.blocksWide + bx];
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u) {
                    float sum = 0;
                    for (int r = 0; r < 8; ++r)
                        sum += kBasis[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)] *
                               rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(u)];
                    out[static_cast<std::size_t>(v) * 8 + static_cast<std::size_t>(u)] = sum;
                }
        }
    return grid;
}

std::vector<SlotSample> SlotSamplesOf(const Plane& plane, int x, int y, int step) {
    static const std::array<std::array<float, 8>, 8> kBasis = Basis();
    std::vector<SlotSample> samples;
    const int wide = std::max(0, (plane.width - x) / 8);
    const int high = std::max(0, (plane.height - y) / 8);
    for (int by = 0; by < high; by += step)
        for (int bx = 0; bx < wide; bx += step) {
            // The slots reach horizontal and vertical frequencies 0 to 3 only.
            std::array<std::array<float, 4>, 8> rows{};
            for (int r = 0; r < 8; ++r) {
                const float* line = plane.values.data() +
                                    static_cast<std::size_t>(y + by * 8 + r) * plane.width + x +
                                    bx * 8;
                for (std::size_t u = 0; u < 4; ++u) {
                    float sum = 0;
                    for (std::size_t c = 0; c < 8; ++c) sum += (line[c] - 128.0f) * kBasis[u][c];
                    rows[static_cast<std::size_t>(r)][u] = sum;
                }
            }
            SlotSample sample{bx, by, {}};
            for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
                const auto u = static_cast<std::size_t>(kSlotCoefficients[k] % 8);
                const auto v = static_cast<std::size_t>(kSlotCoefficients[k] / 8);
                float sum = 0;
                for (std::size_t r = 0; r < 8; ++r) sum += kBasis[v][r] * rows[r][u];
                sample.values[k] = sum;
            }
            samples.push_back(sample);
        }
    return samples;
}

BlockGrid BlocksOf(const jpeg::Luma& luma) {
    BlockGrid grid;
    // Blocks that reach past the picture's edge hold padding, not picture.
    grid.blocksWide = luma.width / 8;
    grid.blocksHigh = luma.height / 8;
    grid.blocks.resize(static_cast<std::size_t>(grid.blocksWide) * grid.blocksHigh);
    for (int by = 0; by < grid.blocksHigh; ++by)
        for (int bx = 0; bx < grid.blocksWide; ++bx) {
            const jpeg::Block& block = luma.block(bx, by);
            BlockValues& out = grid.blocks[static_cast<std::size_t>(by) * grid.blocksWide + bx];
            for (std::size_t k = 0; k < 64; ++k)
                out[k] = static_cast<float>(block[k]) * static_cast<float>(luma.quant[k]);
        }
    return grid;
}

}  // namespace zarvik::messenger
