// SPDX-License-Identifier: GPL-3.0-or-later
// One pass over a picture that gathers every count the detectors need.
#include "PixelCounts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <type_traits>

#include "RowStatistics.h"
#include "UsableCores.h"
#include "ValueCounters.h"

namespace zarvik::detect {
namespace {

// Below this many pixels a second thread costs more to start than it saves.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 21;
constexpr unsigned kMostThreads = 4;

// About this many pixels a band (a million): enough that summing out a band's value counts is a
// small part of counting it, few enough that a change to some rows costs a small part of the
// picture's count.
constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;

// Where the paired counter's summing out is worth it: at least this many pixels between
// two snapshots.
constexpr std::int64_t kPairedRun = std::int64_t{1} << 18;

using Band = BandCounts;

template <class Counter>
void CountBand(const ConstRaster& picture, const std::vector<std::int64_t>& ends, bool plain,
               ColourCounter* colours, Band& band) {
    const int width = picture.width();
    Counter values;
    std::size_t next = 0;
    for (int y = band.firstRow; y < band.endRow; ++y) {
        const std::uint32_t* row = picture.row(y);
        if (colours != nullptr) colours->Count(row, width);
        const std::int64_t start = std::int64_t{y} * width;
        const bool prefixEnds =
            next < band.prefixes.size() && ends[band.prefixes[next]] <= start + width;
        if constexpr (std::is_same_v<Counter, PairedCounter>) {
            if (!plain && !prefixEnds) {
                CountRowAndValues(row, width, band.tally, values);
                continue;
            }
        }
        if (plain)
            CountRowPlain(row, width, band.tally);
        else
            CountRow(row, width, band.tally);
        std::int64_t at = 0;
        while (next < band.prefixes.size() && ends[band.prefixes[next]] <= start + width) {
            const std::int64_t upTo = ends[band.prefixes[next]] - start;
            values.Count(row + at, upTo - at);
            at = upTo;
            band.snapshots[next++] = values.Total();
        }
        values.Count(row + at, width - at);
    }
    band.values = values.Total();
}

void CountBand(const ConstRaster& picture, const std::vector<std::int64_t>& ends, bool plain,
               bool colours, Band& band) {
    const std::int64_t pixels = std::int64_t{band.endRow - band.firstRow} * picture.width();
    const auto runs = static_cast<std::int64_t>(band.prefixes.size()) + 1;
    std::optional<ColourCounter> counter;
    if (colours) counter.emplace();
    ColourCounter* seen = counter ? &*counter : nullptr;
    if (!plain && pixels / runs >= kPairedRun)
        CountBand<PairedCounter>(picture, ends, plain, seen, band);
    else
        CountBand<DirectCounter>(picture, ends, plain, seen, band);
    band.colours = counter ? counter->Colours() : BandColours{};
}

Histograms Add(Histograms a, const Histograms& b) {
    for (int ch = 0; ch < kChannels; ++ch)
        for (int v = 0; v < 256; ++v) a[ch][v] += b[ch][v];
    return a;
}

// The threads that counting this many pixels pays for.
unsigned ThreadsFor(std::int64_t pixels) {
    const auto wanted = static_cast<unsigned>(std::max<std::int64_t>(pixels / kPixelsPerThread, 1));
    return std::clamp(std::min(UsableCores(), wanted), 1u, kMostThreads);
}

std::vector<std::int64_t> PrefixEnds(std::int64_t pixels, int prefixes) {
    std::vector<std::int64_t> ends;
    for (int i = 1; i <= prefixes; ++i) ends.push_back(PrefixEnd(pixels, i, prefixes));
    return ends;
}

// The bands of a picture of this size, empty: rows and the prefixes that end in each.
std::vector<Band> BandsOf(int width, int height, const std::vector<std::int64_t>& ends, int rows) {
    if (rows <= 0)
        rows = static_cast<int>(
            std::clamp<std::int64_t>(kBandPixels / std::max(width, 1), 1, std::max(height, 1)));
    std::vector<Band> bands;
    for (int first = 0; first < height; first += rows) {
        Band band;
        band.firstRow = first;
        band.endRow = std::min(first + rows, height);
        const std::int64_t from = std::int64_t{band.firstRow} * width;
        const std::int64_t to = std::int64_t{band.endRow} * width;
        for (int i = 0; i < static_cast<int>(ends.size()); ++i)
            if (ends[i] > from && ends[i] <= to) band.prefixes.push_back(i);
        band.snapshots.resize(band.prefixes.size());
        bands.push_back(std::move(band));
    }
    return bands;
}

// Counts bands [from, to) of `bands` afresh, on up to `threads` threads (0: as many as pay).
void CountBands(const ConstRaster& picture, const std::vector<std::int64_t>& ends, bool plain,
                bool colours, std::vector<Band>& bands, std::size_t from, std::size_t to,
                unsigned threads) {
    std::int64_t pixels = 0;
    for (std::size_t b = from; b < to; ++b)
        pixels += std::int64_t{bands[b].endRow - bands[b].firstRow} * picture.width();
    if (threads == 0) threads = ThreadsFor(pixels);
    threads = std::clamp(threads, 1u, static_cast<unsigned>(std::max<std::size_t>(to - from, 1)));
    std::atomic<std::size_t> next = from;
    const auto work = [&] {
        for (std::size_t b = next++; b < to; b = next++) {
            Band& band = bands[b];
            band.tally = {};
            CountBand(picture, ends, plain, colours, band);
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
}

BandedCounts Count(const ConstRaster& picture, int prefixes, bool plain, bool colours,
                   unsigned threads, int bandRows = 0) {
    BandedCounts counts;
    counts.pixels = std::int64_t{picture.width()} * picture.height();
    counts.prefixes = prefixes;
    counts.colours = colours;
    const std::vector<std::int64_t> ends = PrefixEnds(counts.pixels, prefixes);
    counts.bands = BandsOf(picture.width(), picture.height(), ends, bandRows);
    CountBands(picture, ends, plain, colours, counts.bands, 0, counts.bands.size(), threads);
    return counts;
}

}  // namespace

std::int64_t PrefixEnd(std::int64_t pixels, int i, int count) {
    // Whole parts first: the pixels times i could pass 63 bits.
    return pixels / count * i + pixels % count * i / count;
}

PixelCounts BandedCounts::Total() const {
    PixelCounts counts;
    counts.prefixes.assign(static_cast<std::size_t>(prefixes), Histograms{});
    Histograms before{};
    for (const Band& band : bands) {
        for (int ch = 0; ch < kChannels; ++ch) {
            counts.channels[ch].spa += band.tally.spa[ch];
            counts.channels[ch].rs += band.tally.rs[ch];
        }
        for (std::size_t k = 0; k < band.prefixes.size(); ++k)
            counts.prefixes[band.prefixes[k]] = Add(before, band.snapshots[k]);
        before = Add(before, band.values);
    }
    for (int ch = 0; ch < kChannels; ++ch) counts.channels[ch].histogram = before[ch];
    return counts;
}

Applicability BandedCounts::applicability() const {
    std::vector<BandColours> all;
    all.reserve(bands.size());
    for (const Band& band : bands) all.push_back(band.colours);
    return ApplicabilityOf(pixels, all);
}

PixelCounts CountPixels(const ConstRaster& picture, int prefixes, unsigned threads) {
    // One band a thread: nothing is kept of the bands, and each costs a summing out.
    if (threads == 0) threads = ThreadsFor(std::int64_t{picture.width()} * picture.height());
    const int rows = (picture.height() + static_cast<int>(threads) - 1) / static_cast<int>(threads);
    return Count(picture, prefixes, false, false, threads, rows).Total();
}

PixelCounts CountPixelsPlain(const ConstRaster& picture, int prefixes) {
    return Count(picture, prefixes, true, false, 1).Total();
}

BandedCounts CountBands(const ConstRaster& picture, int prefixes, bool colours, unsigned threads,
                        int bandRows) {
    return Count(picture, prefixes, false, colours, threads, bandRows);
}

void RecountRows(BandedCounts& counts, const ConstRaster& after, int firstRow, int endRow,
                 unsigned threads) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, after.height());
    if (firstRow >= endRow) return;
    const auto first = std::partition_point(counts.bands.begin(), counts.bands.end(),
                                            [&](const Band& b) { return b.endRow <= firstRow; });
    const auto last = std::partition_point(counts.bands.begin(), counts.bands.end(),
                                           [&](const Band& b) { return b.firstRow < endRow; });
    const std::vector<std::int64_t> ends = PrefixEnds(counts.pixels, counts.prefixes);
    CountBands(after, ends, false, counts.colours, counts.bands,
               static_cast<std::size_t>(first - counts.bands.begin()),
               static_cast<std::size_t>(last - counts.bands.begin()), threads);
}

}  // namespace zarvik::detect
