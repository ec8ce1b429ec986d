// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Raster.h"

namespace zarvik::test {

// A picture in plain memory, for the engine without Qt: pixel words as the image store keeps
// them, whose top byte is 0xFF and must survive every write.
struct MemoryPicture {
    int width;
    int height;
    std::vector<std::uint32_t> words;

    MemoryPicture(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), words(static_cast<std::size_t>(w) * h, fill) {}

    static MemoryPicture Random(int w, int h, std::uint32_t seed) {
        MemoryPicture p(w, h);
        std::mt19937 rng(seed);
        for (auto& word : p.words) word = 0xFF000000u | (rng() & 0xFFFFFFu);
        return p;
    }

    Raster raster() { return Raster(words.data(), width, height); }
    ColourValue at(int index) const { return static_cast<ColourValue>(words[index] & 0xFFFFFF); }
};

}  // namespace zarvik::test
