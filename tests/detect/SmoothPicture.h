// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "MemoryPicture.h"

namespace zarvik::detect::test {

using zarvik::test::MemoryPicture;

// Uniform in (0, 1) from the generator's raw output, which the standard fixes exactly; the
// library's distributions differ between implementations.
inline double Uniform(std::mt19937& rng) {
    return (static_cast<double>(static_cast<std::uint32_t>(rng())) + 0.5) / 4294967296.0;
}

inline double Gaussian(std::mt19937& rng) {
    return std::sqrt(-2 * std::log(Uniform(rng))) * std::cos(2 * std::numbers::pi * Uniform(rng));
}

// A picture with natural low bits: smooth shading (waves and a slope, about 60 levels from
// darkest to lightest in each channel) plus mild sensor-like noise (sigma 2). Its values
// keep to a narrow range, so that each channel's histogram is uneven from one value to the
// next, as photographs' are.
inline MemoryPicture SmoothPicture(int width, int height, std::uint32_t seed) {
    MemoryPicture p(width, height);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                const double shade = std::sin(x / 61.0 + ch) * std::cos(y / 47.0 - ch) +
                                     0.5 * (static_cast<double>(x) / width - 0.5) +
                                     0.3 * std::sin((x + y) / 23.0 + 2 * ch);
                const double v = 100 + 40 * ch + 30 * shade + 2 * Gaussian(rng);
                const auto value = static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
                word |= value << (8 * ch);
            }
            p.words[static_cast<std::size_t>(y) * width + x] = word;
        }
    }
    return p;
}

// Overwrites the lowest bit of every channel of a `share` of the pixels, picked at random,
// with random bits: LSB replacement of a random message.
inline void ReplaceLowBits(MemoryPicture& picture, double share, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (auto& word : picture.words) {
        if (Uniform(rng) >= share) continue;
        word = (word & ~0x010101u) | (rng() & 0x010101u);
    }
}

// The same with the lowest bits of only the first `share` of the pixels in row-major
// order, as a message hidden from the top-left pixel on leaves them.
inline void ReplaceLowBitsInOrder(MemoryPicture& picture, double share, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto end = static_cast<std::size_t>(share * static_cast<double>(picture.words.size()));
    for (std::size_t i = 0; i < end; ++i)
        picture.words[i] = (picture.words[i] & ~0x010101u) | (rng() & 0x010101u);
}

}  // namespace zarvik::detect::test
