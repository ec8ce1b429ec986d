// SPDX-License-Identifier: GPL-3.0-or-later
// The second-order SPAM features of a picture's colour channels.
#include "SpamFeatures.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "UsableCores.h"

namespace zarvik::detect {
namespace {

using Counts = std::array<std::int64_t, kSpamHalf>;

int Cut(int difference) { return std::clamp(difference, -kSpamT, kSpamT) + kSpamT; }

// A chain walked backwards sees each difference negated and in reverse order: (w, v, u)
// becomes (-u, -v, -w). So one count of the chains along an axis serves both its
// directions.
int Reversed(int code) {
    const int w = code / (kSpamValues * kSpamValues);
    const int v = code / kSpamValues % kSpamValues;
    const int u = code % kSpamValues;
    const int top = kSpamValues - 1;
    return ((top - u) * kSpamValues + (top - v)) * kSpamValues + (top - w);
}

// Adds one direction's transition probabilities to `out`, quartered.
void AddTransitions(const Counts& counts, bool reversed, double* out) {
    std::array<std::int64_t, kSpamHalf> chains{};
    for (int code = 0; code < kSpamHalf; ++code)
        chains[static_cast<std::size_t>(reversed ? Reversed(code) : code)] =
            counts[static_cast<std::size_t>(code)];
    for (int pair = 0; pair < kSpamValues * kSpamValues; ++pair) {
        std::int64_t total = 0;
        for (int u = 0; u < kSpamValues; ++u) total += chains[pair * kSpamValues + u];
        if (total == 0) continue;
        for (int u = 0; u < kSpamValues; ++u)
            out[pair * kSpamValues + u] += static_cast<double>(chains[pair * kSpamValues + u]) /
                                           static_cast<double>(total) / 4;
    }
}

// Codes of four differences: two chains that follow each other.
constexpr int kSpamPairs = kSpamHalf * kSpamValues;
using PairTables = std::array<std::array<std::uint32_t, kSpamPairs>, 4>;
using SingleTables = std::array<std::array<std::uint32_t, kSpamHalf>, 4>;

// A row's chain codes and the tables they are counted in, one of each a thread: the tables
// (40 KiB) stay in the first-level cache from one band to the next.
struct AxisTables {
    PairTables pairs;
    SingleTables singles;
};
AxisTables& Tables() {
    thread_local AxisTables tables;
    return tables;
}
std::vector<std::uint16_t>& CodesBuffer() {
    thread_local std::vector<std::uint16_t> codes;
    return codes;
}

// Rows of chain starts counted at a time: the band's values and cut differences stay in
// cache between the cut and the count.
constexpr int kBandRows = 64;

// Adds the chains of four values along (dx, dy), dy >= 0, that start in the first `starts`
// of the `rows` rows of `values` (the rest only end chains), from cut differences computed
// once each into `cut`.
void CountAxis(const std::uint8_t* values, int width, int rows, int starts, int dx, int dy,
               std::vector<std::uint8_t>& cut, Counts& counts) {
    const int x0 = dx < 0 ? -3 * dx : 0;
    const int x1 = dx > 0 ? width - 3 * dx : width;
    const int y1 = std::min(starts, rows - 3 * dy);
    if (x1 <= x0 || y1 <= 0) return;
    // cut[y][x] = Cut(I(x, y) - I(x + dx, y + dy)) wherever a chain needs it; a plain loop
    // over a row that the compiler turns into vector code.
    cut.resize(static_cast<std::size_t>(rows) * width);
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * width + dx;
    const int from = std::max(0, -dx);
    const int to = std::min(width, width - dx);
    for (int y = 0; y < y1 + 2 * dy; ++y) {
        const std::uint8_t* row = values + static_cast<std::ptrdiff_t>(y) * width;
        std::uint8_t* out = cut.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = from; x < to; ++x)
            out[x] = static_cast<std::uint8_t>(Cut(row[x] - row[x + step]));
    }
    // Two chains that follow each other along the axis share three of their four values, so
    // one code of four differences, (w, v, u, t), counts both: (w, v, u) and (v, u, t). Each
    // row's codes are made first, in plain loops that the compiler turns into vector code, so
    // that counting is a load and an increment for two chains. Four tables in turn: a
    // photograph's flat areas give the same code again and again, and one table would wait
    // on each increment of it before the next. A chain without a partner counts alone.
    PairTables& pairs = Tables().pairs;
    SingleTables& singles = Tables().singles;
    for (auto& table : pairs) table.fill(0);
    for (auto& table : singles) table.fill(0);
    std::vector<std::uint16_t>& codes = CodesBuffer();
    codes.resize(static_cast<std::size_t>(width));
    std::uint16_t* c = codes.data();
    const auto row = [&](int y) { return cut.data() + static_cast<std::ptrdiff_t>(y) * width; };
    const auto single = [&](int x, int y) {
        const std::uint8_t* d = row(y) + x;
        ++singles[0][(d[0] * kSpamValues + d[step]) * kSpamValues + d[2 * step]];
    };
    // The codes of the chains from (x, y) for x in [from, to), each with the chain one step
    // on, and their count, every `by`-th of them.
    const auto countPairs = [&](int y, int first, int end, int by) {
        const std::uint8_t* d = row(y);
        const std::uint8_t* d1 = d + step;
        const std::uint8_t* d2 = d + 2 * step;
        const std::uint8_t* d3 = d + 3 * step;
        for (int x = first; x < end; ++x)
            c[x] = static_cast<std::uint16_t>(
                ((d[x] * kSpamValues + d1[x]) * kSpamValues + d2[x]) * kSpamValues + d3[x]);
        int x = first;
        for (; x + 3 * by < end; x += 4 * by) {
            ++pairs[0][c[x]];
            ++pairs[1][c[x + by]];
            ++pairs[2][c[x + 2 * by]];
            ++pairs[3][c[x + 3 * by]];
        }
        for (; x < end; x += by) ++pairs[0][c[x]];
    };
    if (dy == 0) {
        // Along a row: chains x0 and x0 + 1, x0 + 2 and x0 + 3, ...
        const int paired = x0 + (x1 - x0) / 2 * 2;
        for (int y = 0; y < y1; ++y) {
            countPairs(y, x0, paired - 1, 2);
            if (paired < x1) single(paired, y);
        }
    } else {
        // Rows y and y + 1: the chain from (x, y) with the one from (x + dx, y + 1), where that
        // one starts inside; the chains at the ends of the two rows alone.
        const int pairedFrom = std::max(x0, x0 - dx);
        const int pairedTo = std::min(x1, x1 - dx);
        int y = 0;
        for (; y + 1 < y1; y += 2) {
            countPairs(y, pairedFrom, pairedTo, 1);
            for (int x = x0; x < pairedFrom; ++x) single(x, y);
            for (int x = pairedTo; x < x1; ++x) single(x, y);
            // Those of the second row with no chain one step back: x - dx outside [x0, x1).
            for (int x = x0; x < std::min(x0 + dx, x1); ++x) single(x, y + 1);
            for (int x = std::max(x1 + dx, x0); x < x1; ++x) single(x, y + 1);
        }
        if (y < y1)
            for (int x = x0; x < x1; ++x) single(x, y);
    }
    // A band holds fewer than 2^32 chains of a row's width times kBandRows, so no count in a
    // table overflows.
    for (const auto& table : singles)
        for (int code = 0; code < kSpamHalf; ++code) counts[code] += table[code];
    for (const auto& table : pairs) {
        for (int code = 0; code < kSpamPairs; ++code) {
            counts[code / kSpamValues] += table[code];
            counts[code % kSpamHalf] += table[code];
        }
    }
}

// Every axis' chains that start in the first `starts` of `rows` rows.
void CountBand(const std::uint8_t* band, int width, int rows, int starts,
               std::vector<std::uint8_t>& cut, SpamCounts& counts) {
    for (int a = 0; a < 4; ++a)
        CountAxis(band, width, rows, starts, kSpamAxes[a][0], kSpamAxes[a][1], cut, counts[a]);
}

// The rows of a band of chain starts from `y` up to `end`, and the rows they need below.
struct BandRows {
    int starts;
    int rows;
};
BandRows RowsFrom(int y, int end, int height) {
    const int starts = std::min(kBandRows, end - y);
    return {starts, std::min(starts + 3, height - y)};
}

}  // namespace

SpamCounts CountSpamOfPlane(std::span<const std::uint8_t> values, int width, int height) {
    SpamCounts counts{};
    std::vector<std::uint8_t> cut;
    for (int y = 0; y < height; y += kBandRows) {
        const BandRows band = RowsFrom(y, height, height);
        CountBand(values.data() + static_cast<std::ptrdiff_t>(y) * width, width, band.rows,
                  band.starts, cut, counts);
    }
    return counts;
}

SpamVector SpamOfCounts(const SpamCounts& counts) {
    SpamVector features{};
    for (int a = 0; a < 4; ++a) {
        // The straight axes give the first half, the diagonals the second.
        double* half = features.data() + (a < 2 ? 0 : kSpamHalf);
        AddTransitions(counts[a], false, half);
        AddTransitions(counts[a], true, half);
    }
    return features;
}

SpamVector SpamOfPlane(std::span<const std::uint8_t> values, int width, int height) {
    return SpamOfCounts(CountSpamOfPlane(values, width, height));
}

PictureSpamCounts CountSpam(const ConstRaster& picture, unsigned threads) {
    const int width = picture.width();
    const int height = picture.height();
    // Bands of rows, one for each usable core once the picture pays for a thread, each cut
    // into bands small enough that their three channels' values stay in cache.
    if (threads == 0) {
        constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 20;
        const auto wanted = static_cast<unsigned>(
            std::max<std::int64_t>(std::int64_t{width} * height / kPixelsPerThread, 1));
        threads = std::min(UsableCores(), wanted);
    }
    threads = std::clamp(threads, 1u, static_cast<unsigned>(std::max(height, 1)));
    std::vector<PictureSpamCounts> counts(threads);
    const auto work = [&](unsigned t) {
        PictureSpamCounts& mine = counts[t];
        const int end = static_cast<int>(std::int64_t{height} * (t + 1) / threads);
        std::array<std::vector<std::uint8_t>, 3> planes;
        for (auto& plane : planes) plane.resize(static_cast<std::size_t>(width) * (kBandRows + 3));
        std::vector<std::uint8_t> cut;
        for (int y = static_cast<int>(std::int64_t{height} * t / threads); y < end;
             y += kBandRows) {
            const BandRows band = RowsFrom(y, end, height);
            for (int r = 0; r < band.rows; ++r) {
                const std::uint32_t* row = picture.row(y + r);
                const auto at = static_cast<std::size_t>(r) * width;
                std::uint8_t* red = planes[0].data() + at;
                std::uint8_t* green = planes[1].data() + at;
                std::uint8_t* blue = planes[2].data() + at;
                // One pass for the three, with shifts the compiler can make vector code of.
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t word = row[x];
                    red[x] = static_cast<std::uint8_t>(word);
                    green[x] = static_cast<std::uint8_t>(word >> 8);
                    blue[x] = static_cast<std::uint8_t>(word >> 16);
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                CountBand(planes[ch].data(), width, band.rows, band.starts, cut, mine[ch]);
        }
    };
    {
        std::vector<std::jthread> others;
        for (unsigned t = 1; t < threads; ++t) others.emplace_back(work, t);
        work(0);
    }
    PictureSpamCounts all = counts[0];
    for (unsigned t = 1; t < threads; ++t)
        for (int ch = 0; ch < 3; ++ch)
            for (int a = 0; a < 4; ++a)
                for (int c = 0; c < kSpamHalf; ++c) all[ch][a][c] += counts[t][ch][a][c];
    return all;
}

PictureSpamVector SpamOf(const PictureSpamCounts& counts) {
    PictureSpamVector all{};
    for (int ch = 0; ch < 3; ++ch) {
        const SpamVector one = SpamOfCounts(counts[ch]);
        std::copy(one.begin(), one.end(), all.begin() + ch * kSpamFeatures);
    }
    return all;
}

PictureSpamVector Spam(const ConstRaster& picture, unsigned threads) {
    return SpamOf(CountSpam(picture, threads));
}

SpamVector SpamOfPlanePlain(std::span<const std::uint8_t> values, int width, int height) {
    // The eight directions as steps: right, left, down, up, then the diagonals.
    const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    const auto at = [&](int x, int y) {
        return static_cast<int>(values[static_cast<std::size_t>(y) * width + x]);
    };
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    SpamVector features{};
    for (int d = 0; d < 8; ++d) {
        const int dx = steps[d][0];
        const int dy = steps[d][1];
        // N(w, v, u) over every start x whose chain x, x + s, x + 2s, x + 3s lies inside.
        std::array<std::array<std::array<double, kSpamValues>, kSpamValues>, kSpamValues> n{};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!inside(x + 3 * dx, y + 3 * dy)) continue;
                const auto diff = [&](int k) {
                    return std::clamp(
                        at(x + k * dx, y + k * dy) - at(x + (k + 1) * dx, y + (k + 1) * dy),
                        -kSpamT, kSpamT);
                };
                n[diff(0) + kSpamT][diff(1) + kSpamT][diff(2) + kSpamT] += 1;
            }
        }
        double* half = features.data() + (d < 4 ? 0 : kSpamHalf);
        for (int w = 0; w < kSpamValues; ++w) {
            for (int v = 0; v < kSpamValues; ++v) {
                double total = 0;
                for (int u = 0; u < kSpamValues; ++u) total += n[w][v][u];
                for (int u = 0; u < kSpamValues; ++u)
                    if (total > 0)
                        half[(w * kSpamValues + v) * kSpamValues + u] += n[w][v][u] / total / 4;
            }
        }
    }
    return features;
}

}  // namespace zarvik::detect
