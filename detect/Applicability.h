// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Raster.h"

namespace zarvik::detect {

// Whether the detectors' statistics mean anything for a picture. They model a photograph's
// neighbouring values: a picture of a handful of pixels gives them nothing to count, and
// one of few colours (a palette picture, a drawing, a checkerboard) has neighbours that no
// photograph has, so any number they give is noise.
enum class Applicability {
    Applies,
    TooFewPixels,  // fewer than kFewestPixels
    Palette,       // at most kPaletteColours distinct colours
};

inline constexpr std::int64_t kFewestPixels = 64 * 64;
inline constexpr int kPaletteColours = 256;

Applicability ApplicabilityOf(const ConstRaster& picture);

// The distinct colours of a band of rows, as far as the verdict needs them: every one while
// there are at most kPaletteColours, or only that there are more. Kept for each band of the
// kept counts, so that a change to some rows is judged by looking at those rows alone.
struct BandColours {
    bool many = false;
    std::vector<std::uint32_t> colours;  // sorted; empty when `many`

    bool operator==(const BandColours&) const = default;
};

// The colours met so far, up to one more than kPaletteColours: open addressing over a
// table four times that size, so that a look-up seldom passes more than one slot.
class ColourSet {
  public:
    ColourSet() { slots_.fill(kEmpty); }
    // False once it holds more than kPaletteColours.
    bool Add(std::uint32_t colour);
    std::vector<std::uint32_t> Sorted() const;

  private:
    static constexpr int kBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no colour: colours have 24 bits
    std::array<std::uint32_t, kSlots> slots_{};
    int size_ = 0;
};

// A band's colours, row by row, so that the counting pass looks at each row's colours
// while the row is at hand. It stops looking once there are too many.
class ColourCounter {
  public:
    void Count(const std::uint32_t* row, int width);
    bool many() const { return many_; }
    BandColours Colours() const;

  private:
    bool Add(std::uint32_t colour);

    ColourSet set_;
    std::uint32_t recent_[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};  // the last two met; none yet
    bool many_ = false;
};

// Rows [firstRow, endRow) of `picture`.
BandColours ColoursOf(const ConstRaster& picture, int firstRow, int endRow);

// The applicability of a picture of `pixels` pixels from its bands' colours, the same as
// ApplicabilityOf() gives for the whole.
Applicability ApplicabilityOf(std::int64_t pixels, std::span<const BandColours> bands);

}  // namespace zarvik::detect
