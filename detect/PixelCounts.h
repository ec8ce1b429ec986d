// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Applicability.h"
#include "ChiSquare.h"
#include "Raster.h"
#include "RowStatistics.h"
#include "RsAnalysis.h"
#include "SamplePairs.h"
#include "ValueCounters.h"

namespace zarvik::detect {

inline constexpr int kChannels = 3;  // red, green, blue: bits 0-7, 8-15, 16-23

struct ChannelCounts {
    SpaCounts spa;
    RsCounts rs;
    Histogram histogram{};

    bool operator==(const ChannelCounts&) const = default;
};

// Everything the detectors need from a picture, gathered in one pass over its pixels.
struct PixelCounts {
    std::array<ChannelCounts, kChannels> channels;
    // Each channel's histogram over the first pixels in row-major order, for each prefix
    // (PrefixEnd) in turn; the last is the whole picture's.
    std::vector<std::array<Histogram, kChannels>> prefixes;

    bool operator==(const PixelCounts&) const = default;
};

// The counts of one band of rows, with each channel's value counts so far wherever a
// prefix ends inside the band: what is needed to count some rows again and add the bands
// up to the whole picture's counts.
struct BandCounts {
    int firstRow = 0;
    int endRow = 0;
    RowTally tally;
    Histograms values{};
    std::vector<int> prefixes;  // the prefixes that end inside, in order
    std::vector<Histograms> snapshots;
    BandColours colours;  // where asked for

    bool operator==(const BandCounts&) const = default;
};

// A picture's counts band by band. The bands' rows follow from the picture's size alone,
// so the same picture gives the same bands however many threads count them.
struct BandedCounts {
    std::int64_t pixels = 0;
    int prefixes = 0;
    bool colours = false;  // whether the bands hold their colours
    std::vector<BandCounts> bands;

    bool operator==(const BandedCounts&) const = default;

    // The whole picture's counts: CountPixels' for the same picture.
    PixelCounts Total() const;
    // The bands' colours together; needs them.
    Applicability applicability() const;
};

// Where prefix `i` of `count` (1 to count) ends: the first i · pixels / count pixels,
// rounded down.
std::int64_t PrefixEnd(std::int64_t pixels, int i, int count);

// One pass over every pixel: each row's neighbouring pairs and groups of four, vector code
// where whole blocks of 32 pixels lie, and each value counted, with a snapshot of the
// counts at each of `prefixes` prefixes. A picture of more than a few megapixels is split
// into bands of rows, one for each of the processor's cores (up to four); `threads`, when
// not 0, sets the number of bands.
PixelCounts CountPixels(const ConstRaster& picture, int prefixes, unsigned threads = 0);

// The same, band by band, each band's colours too where `colours` asks for them. Bands of
// about two megapixels, or of `bandRows` rows where that is not 0 (for tests).
BandedCounts CountBands(const ConstRaster& picture, int prefixes, bool colours,
                        unsigned threads = 0, int bandRows = 0);

// Brings `counts`, a picture's, to those of `after`, the same picture changed only in rows
// [firstRow, endRow): the bands that hold those rows are counted again, and no others. The
// cost follows the rows changed; a walk's writes all lie between its first row and its last.
void RecountRows(BandedCounts& counts, const ConstRaster& after, int firstRow, int endRow,
                 unsigned threads = 0);

// The same counts, one value at a time from the definitions: the reference that the fast
// pass is checked against.
PixelCounts CountPixelsPlain(const ConstRaster& picture, int prefixes);

}  // namespace zarvik::detect
