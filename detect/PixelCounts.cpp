// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelCounts.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "RowStatistics.h"

namespace zarvik::detect {
namespace {

// Below this many pixels a second thread costs more to start than it saves.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 21;
constexpr unsigned kMostThreads = 4;

using Histograms = std::array<Histogram, kChannels>;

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
        for (int ch = 0; ch < kChannels; ++ch)
            for (int v = 0; v < 256; ++v)
                total[ch][v] =
                    static_cast<std::int64_t>(counts_[ch][v] + counts_[ch + kChannels][v]);
        return total;
    }

  private:
    std::array<std::array<std::uint64_t, 256>, 2 * kChannels> counts_{};
};

// The value counts of long runs with half the increments: red and green of a pixel count
// together under one 16-bit key, and so do the blue values of two pixels in turn. The
// tables (256 KiB each) stay in the second-level cache; each channel's histogram is summed
// out of them when asked for, which costs as much as counting some 100 000 pixels.
class PairedCounter {
  public:
    PairedCounter() : redGreen_(std::size_t{1} << 16), blues_(std::size_t{1} << 16) {}

    void Count(const std::uint32_t* pixels, std::int64_t count) {
        // 32-bit counts: empty the tables long before one could overflow.
        if (pending_ + count > kMostPending) Flush();
        pending_ += count;
        std::uint32_t* redGreen = redGreen_.data();
        std::uint32_t* blues = blues_.data();
        std::int64_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const std::uint32_t a = pixels[i];
            const std::uint32_t b = pixels[i + 1];
            ++redGreen[a & 0xFFFF];
            ++redGreen[b & 0xFFFF];
            ++blues[((a >> 16) & 0xFF) | ((b >> 8) & 0xFF00)];
        }
        if (i < count) {
            ++redGreen[pixels[i] & 0xFFFF];
            ++flushed_[2][(pixels[i] >> 16) & 0xFF];
        }
    }

    Histograms Total() {
        Flush();
        return flushed_;
    }

  private:
    static constexpr std::int64_t kMostPending = std::int64_t{1} << 31;

    // Sums the tables out into the histograms: columns give red (and the first pixel's
    // blue), rows green (and the second's). Eight counts a step, in 32 bits: fewer than
    // 2^31 pixels are pending.
    void Flush() {
        using Eight = std::uint32_t __attribute__((vector_size(32)));
        constexpr std::size_t kLanes = 8;
        std::array<Eight, 256 / kLanes> red{};
        std::array<Eight, 256 / kLanes> firstBlue{};
        for (std::size_t high = 0; high < 256; ++high) {
            Eight rowGreen{};
            Eight rowBlue{};
            for (std::size_t k = 0; k < 256 / kLanes; ++k) {
                Eight rg;
                Eight bb;
                std::memcpy(&rg, redGreen_.data() + high * 256 + k * kLanes, sizeof rg);
                std::memcpy(&bb, blues_.data() + high * 256 + k * kLanes, sizeof bb);
                red[k] += rg;
                firstBlue[k] += bb;
                rowGreen += rg;
                rowBlue += bb;
            }
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                flushed_[1][high] += rowGreen[lane];
                flushed_[2][high] += rowBlue[lane];
            }
        }
        for (std::size_t v = 0; v < 256; ++v) {
            flushed_[0][v] += red[v / kLanes][v % kLanes];
            flushed_[2][v] += firstBlue[v / kLanes][v % kLanes];
        }
        std::fill(redGreen_.begin(), redGreen_.end(), 0u);
        std::fill(blues_.begin(), blues_.end(), 0u);
        pending_ = 0;
    }

    std::vector<std::uint32_t> redGreen_;  // red | green << 8
    std::vector<std::uint32_t> blues_;     // one pixel's blue | the next one's << 8
    Histograms flushed_{};
    std::int64_t pending_ = 0;
};

// Where the paired counter's summing out is worth it: at least this many pixels between
// two snapshots.
constexpr std::int64_t kPairedRun = std::int64_t{1} << 18;

// The counts of a band of rows, with the value counts so far wherever a prefix ends inside
// the band.
struct Band {
    int firstRow = 0;
    int endRow = 0;
    RowTally tally;
    Histograms values{};
    std::vector<int> prefixes;  // the prefixes that end inside, in order
    std::vector<Histograms> snapshots;
};

template <class Counter>
void CountBand(const Raster& picture, const std::vector<std::int64_t>& ends, bool plain,
               Band& band) {
    const int width = picture.width();
    Counter values;
    std::size_t next = 0;
    for (int y = band.firstRow; y < band.endRow; ++y) {
        const std::uint32_t* row = picture.row(y);
        if (plain)
            CountRowPlain(row, width, band.tally);
        else
            CountRow(row, width, band.tally);
        const std::int64_t start = std::int64_t{y} * width;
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

void CountBand(const Raster& picture, const std::vector<std::int64_t>& ends, bool plain,
               Band& band) {
    const std::int64_t pixels = std::int64_t{band.endRow - band.firstRow} * picture.width();
    const auto runs = static_cast<std::int64_t>(band.prefixes.size()) + 1;
    if (!plain && pixels / runs >= kPairedRun)
        CountBand<PairedCounter>(picture, ends, plain, band);
    else
        CountBand<DirectCounter>(picture, ends, plain, band);
}

Histograms Add(Histograms a, const Histograms& b) {
    for (int ch = 0; ch < kChannels; ++ch)
        for (int v = 0; v < 256; ++v) a[ch][v] += b[ch][v];
    return a;
}

PixelCounts Count(const Raster& picture, int prefixes, bool plain, unsigned threads) {
    const std::int64_t pixels = std::int64_t{picture.width()} * picture.height();
    std::vector<std::int64_t> ends;
    for (int i = 1; i <= prefixes; ++i) ends.push_back(PrefixEnd(pixels, i, prefixes));

    if (threads == 0) {
        const auto wanted =
            static_cast<unsigned>(std::max<std::int64_t>(pixels / kPixelsPerThread, 1));
        threads =
            std::clamp(std::min(std::thread::hardware_concurrency(), wanted), 1u, kMostThreads);
    }
    threads = std::min(threads, static_cast<unsigned>(std::max(picture.height(), 1)));
    std::vector<Band> bands(threads);
    for (unsigned t = 0; t < threads; ++t) {
        Band& band = bands[t];
        band.firstRow = static_cast<int>(std::int64_t{picture.height()} * t / threads);
        band.endRow = static_cast<int>(std::int64_t{picture.height()} * (t + 1) / threads);
        const std::int64_t from = std::int64_t{band.firstRow} * picture.width();
        const std::int64_t to = std::int64_t{band.endRow} * picture.width();
        for (int i = 0; i < prefixes; ++i)
            if (ends[i] > from && ends[i] <= to) band.prefixes.push_back(i);
        band.snapshots.resize(band.prefixes.size());
    }
    if (threads == 1) {
        CountBand(picture, ends, plain, bands[0]);
    } else {
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back([&, t] { CountBand(picture, ends, plain, bands[t]); });
        CountBand(picture, ends, plain, bands[0]);
    }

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

}  // namespace

std::int64_t PrefixEnd(std::int64_t pixels, int i, int count) {
    // Whole parts first: the pixels times i could pass 63 bits.
    return pixels / count * i + pixels % count * i / count;
}

PixelCounts CountPixels(const Raster& picture, int prefixes, unsigned threads) {
    return Count(picture, prefixes, false, threads);
}

PixelCounts CountPixelsPlain(const Raster& picture, int prefixes) {
    return Count(picture, prefixes, true, 1);
}

}  // namespace zarvik::detect
