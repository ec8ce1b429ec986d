// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a picture is one that the detectors can judge.
#include "Applicability.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

namespace zarvik::detect {
namespace {

constexpr std::uint32_t kColourBits = 0xFFFFFFu;

}  // namespace

Applicability ApplicabilityOf(const ConstRaster& picture) {
    if (static_cast<std::int64_t>(picture.width()) * picture.height() < kFewestPixels)
        return Applicability::TooFewPixels;
    // One bit a colour; a photograph passes 256 distinct colours within its first rows.
    std::vector<std::uint64_t> seen((1u << 24) / 64, 0);
    int colours = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = row[x] & kColourBits;
            std::uint64_t& word = seen[c / 64];
            const std::uint64_t bit = std::uint64_t{1} << (c % 64);
            if (word & bit) continue;
            word |= bit;
            if (++colours > kPaletteColours) return Applicability::Applies;
        }
    }
    return Applicability::Palette;
}

bool ColourSet::Add(std::uint32_t colour) {
    std::size_t at = (colour * 0x9E3779B1u) >> (32 - kBits);
    while (slots_[at] != kEmpty) {
        if (slots_[at] == colour) return true;
        at = (at + 1) & (kSlots - 1);
    }
    slots_[at] = colour;
    return ++size_ <= kPaletteColours;
}

std::vector<std::uint32_t> ColourSet::Sorted() const {
    std::vector<std::uint32_t> colours;
    for (const std::uint32_t c : slots_)
        if (c != kEmpty) colours.push_back(c);
    std::sort(colours.begin(), colours.end());
    return colours;
}

namespace {

// Pixels looked at together: a block whose colours are all among the last two met needs no
// look-up, which is nearly every block of a picture of a few colours.
constexpr int kBlock = 16;
// Four words: what every x86-64 processor compares at once, so that the baseline build
// compares in vectors too.
using Four = std::uint32_t __attribute__((vector_size(16)));

// Whether every colour of the block is `a` or `b`.
bool AllAmong(const std::uint32_t* pixels, std::uint32_t a, std::uint32_t b) {
    Four other{};
    for (int i = 0; i < kBlock; i += 4) {
        Four words;
        std::memcpy(&words, pixels + i, sizeof words);
        words &= kColourBits;
        other |= (Four)((words != a) & (words != b));
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &other, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

}  // namespace

bool ColourCounter::Add(std::uint32_t colour) {
    if (colour == recent_[0] || colour == recent_[1]) return true;
    recent_[1] = recent_[0];
    recent_[0] = colour;
    if (set_.Add(colour)) return true;
    many_ = true;
    return false;
}

void ColourCounter::Count(const std::uint32_t* row, int width) {
    if (many_) return;
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
        if (AllAmong(row + x, recent_[0], recent_[1])) continue;
        for (int i = 0; i < kBlock; ++i)
            if (!Add(row[x + i] & kColourBits)) return;
    }
    for (; x < width; ++x)
        if (!Add(row[x] & kColourBits)) return;
}

BandColours ColourCounter::Colours() const {
    BandColours band;
    band.many = many_;
    if (!many_) band.colours = set_.Sorted();
    return band;
}

BandColours ColoursOf(const ConstRaster& picture, int firstRow, int endRow) {
    ColourCounter counter;
    for (int y = firstRow; y < endRow && !counter.many(); ++y)
        counter.Count(picture.row(y), picture.width());
    return counter.Colours();
}

Applicability ApplicabilityOf(std::int64_t pixels, std::span<const BandColours> bands) {
    if (pixels < kFewestPixels) return Applicability::TooFewPixels;
    std::vector<std::uint32_t> all;
    for (const BandColours& band : bands) {
        if (band.many) return Applicability::Applies;
        std::vector<std::uint32_t> merged;
        std::set_union(all.begin(), all.end(), band.colours.begin(), band.colours.end(),
                       std::back_inserter(merged));
        all = std::move(merged);
        if (all.size() > static_cast<std::size_t>(kPaletteColours)) return Applicability::Applies;
    }
    return Applicability::Palette;
}

}  // namespace zarvik::detect
