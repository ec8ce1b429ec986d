// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ChiSquare.h"

namespace zarvik::detect {

using Histograms = std::array<Histogram, 3>;  // red, green, blue

// The value counts of a run of pixels, for short runs. Two copies of each histogram take
// alternate pixels: neighbouring pixels often have the same value, and one copy would make
// each increment wait for the one before.
class DirectCounter {
  public:
    void Count(const std::uint32_t* pixels, std::int64_t count) {
        std::int64_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const std::uint32_t a = pixels[i];
            const std::uint32_t b = pixels[i + 1];
            ++counts_[0][a & 0xFF];
            ++counts_[1][(a >> 8) & 0xFF];
            ++counts_[2][(a >> 16) & 0xFF];
            ++counts_[3][b & 0xFF];
            ++counts_[4][(b >> 8) & 0xFF];
            ++counts_[5][(b >> 16) & 0xFF];
        }
        for (; i < count; ++i) {
            const std::uint32_t a = pixels[i];
            ++counts_[0][a & 0xFF];
            ++counts_[1][(a >> 8) & 0xFF];
            ++counts_[2][(a >> 16) & 0xFF];
        }
    }

    Histograms Total() const {
        Histograms total{};
        for (int ch = 0; ch < 3; ++ch)
            for (int v = 0; v < 256; ++v)
                total[ch][v] = static_cast<std::int64_t>(counts_[ch][v] + counts_[ch + 3][v]);
        return total;
    }

  private:
    std::array<std::array<std::uint64_t, 256>, 2 * 3> counts_{};
};

// The value counts of long runs with half the increments: red and green of a pixel count
// together under one 16-bit key, and so do the blue values of two pixels in turn. The two
// pixels of a pair count their red and green into tables of their own: in a flat area each
// increment would otherwise wait for the one before, to the same key. The tables (256 KiB
// each) stay in the second-level cache; each channel's histogram is summed out of them when
// asked for, which costs as much as counting some 100 000 pixels.
class PairedCounter {
  public:
    PairedCounter()
        : redGreen_(std::size_t{1} << 16),
          secondRedGreen_(std::size_t{1} << 16),
          blues_(std::size_t{1} << 16) {}

    void Count(const std::uint32_t* pixels, std::int64_t count) {
        // 32-bit counts: empty the tables long before one could overflow.
        if (pending_ + count > kMostPending) {
            SumOut(earlier_);
            std::fill(redGreen_.begin(), redGreen_.end(), 0u);
            std::fill(secondRedGreen_.begin(), secondRedGreen_.end(), 0u);
            std::fill(blues_.begin(), blues_.end(), 0u);
            pending_ = 0;
        }
        pending_ += count;
        std::uint32_t* redGreen = redGreen_.data();
        std::uint32_t* secondRedGreen = secondRedGreen_.data();
        std::uint32_t* blues = blues_.data();
        std::int64_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const std::uint32_t a = pixels[i];
            const std::uint32_t b = pixels[i + 1];
            ++redGreen[a & 0xFFFF];
            ++secondRedGreen[b & 0xFFFF];
            ++blues[((a >> 16) & 0xFF) | ((b >> 8) & 0xFF00)];
        }
        if (i < count) {
            ++redGreen[pixels[i] & 0xFFFF];
            ++earlier_[2][(pixels[i] >> 16) & 0xFF];
        }
    }

    // The counts so far. The tables keep counting on: emptying them costs as much as
    // summing them out again.
    Histograms Total() const {
        Histograms total = earlier_;
        SumOut(total);
        return total;
    }

  private:
    static constexpr std::int64_t kMostPending = std::int64_t{1} << 31;

    // Adds the tables' counts to histograms: columns give red (and the first pixel's
    // blue), rows green (and the second's). Eight counts a step, in 32 bits: fewer than
    // 2^31 pixels are pending.
    void SumOut(Histograms& into) const {
        using Eight = std::uint32_t __attribute__((vector_size(32)));
        constexpr std::size_t kLanes = 8;
        std::array<Eight, 256 / kLanes> red{};
        std::array<Eight, 256 / kLanes> firstBlue{};
        for (std::size_t high = 0; high < 256; ++high) {
            Eight rowGreen{};
            Eight rowBlue{};
            for (std::size_t k = 0; k < 256 / kLanes; ++k) {
                Eight rg;
                Eight second;
                Eight bb;
                std::memcpy(&rg, redGreen_.data() + high * 256 + k * kLanes, sizeof rg);
                std::memcpy(&second, secondRedGreen_.data() + high * 256 + k * kLanes,
                            sizeof second);
                rg += second;
                std::memcpy(&bb, blues_.data() + high * 256 + k * kLanes, sizeof bb);
                red[k] += rg;
                firstBlue[k] += bb;
                rowGreen += rg;
                rowBlue += bb;
            }
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                into[1][high] += rowGreen[lane];
                into[2][high] += rowBlue[lane];
            }
        }
        for (std::size_t v = 0; v < 256; ++v) {
            into[0][v] += red[v / kLanes][v % kLanes];
            into[2][v] += firstBlue[v / kLanes][v % kLanes];
        }
    }

    std::vector<std::uint32_t> redGreen_;        // red | green << 8
    std::vector<std::uint32_t> secondRedGreen_;  // the same, of a pair's second pixel
    std::vector<std::uint32_t> blues_;           // one pixel's blue | the next one's << 8
    Histograms earlier_{};  // counts of tables emptied before, and of lone blue values
    std::int64_t pending_ = 0;
};

}  // namespace zarvik::detect
