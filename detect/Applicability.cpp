// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a picture is one that the detectors can judge.
#include "Applicability.h"

#include <algorithm>
#include <array>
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

namespace {

// The colours met so far in a band: open addressing over a table four times the largest
// set it must hold, so that a look-up seldom passes more than one slot.
class ColourSet {
  public:
    ColourSet() { slots_.fill(kEmpty); }

    // False once it holds more than kPaletteColours.
    bool Add(std::uint32_t colour) {
        std::size_t at = (colour * 0x9E3779B1u) >> (32 - kBits);
        while (slots_[at] != kEmpty) {
            if (slots_[at] == colour) return true;
            at = (at + 1) & (kSlots - 1);
        }
        slots_[at] = colour;
        return ++size_ <= kPaletteColours;
    }

    std::vector<std::uint32_t> Sorted() const {
        std::vector<std::uint32_t> colours;
        for (const std::uint32_t c : slots_)
            if (c != kEmpty) colours.push_back(c);
        std::sort(colours.begin(), colours.end());
        return colours;
    }

  private:
    static constexpr int kBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no colour: colours have 24 bits
    std::array<std::uint32_t, kSlots> slots_{};
    int size_ = 0;
};

// Pixels looked at together: a block whose colours are all among the last two the set met
// needs no look-up, which is nearly every block of a picture of a few colours.
constexpr int kBlock = 16;

}  // namespace

BandColours ColoursOf(const ConstRaster& picture, int firstRow, int endRow) {
    ColourSet set;
    BandColours band;
    std::uint32_t recent[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    const auto add = [&](std::uint32_t c) {
        if (c == recent[0] || c == recent[1]) return true;
        recent[1] = recent[0];
        recent[0] = c;
        return set.Add(c);
    };
    const int width = picture.width();
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint32_t* row = picture.row(y);
        int x = 0;
        for (; x + kBlock <= width; x += kBlock) {
            bool known = true;
            for (int i = 0; i < kBlock; ++i) {
                const std::uint32_t c = row[x + i] & kColourBits;
                known &= (c == recent[0]) | (c == recent[1]);
            }
            if (known) continue;
            for (int i = 0; i < kBlock; ++i) {
                if (!add(row[x + i] & kColourBits)) {
                    band.many = true;
                    return band;
                }
            }
        }
        for (; x < width; ++x) {
            if (!add(row[x] & kColourBits)) {
                band.many = true;
                return band;
            }
        }
    }
    band.colours = set.Sorted();
    return band;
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
