// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a lossless picture is a decoded JPEG, and how many of its blocks were changed since.
#include "JpegCompatibility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

#include "JpegColours.h"
#include "UsableCores.h"

namespace zarvik::detect {
namespace {

using Block = std::array<double, 64>;

// How far from a multiple of its step a coefficient of a decoded JPEG may lie: the
// decoder rounds each luminance sample to an integer and each colour made from it (about
// 0.3 in a coefficient together), and its integer transform differs a little more.
constexpr double kFit = 0.75;
// A step is taken when this share of the coefficients it does not round to 0 fit it: a
// decoded JPEG's fit nearly all, even after ±1 changes to many of its pixels; a step of 3
// or more fits half at most by chance.
constexpr double kStepFits = 0.8;
// Fewer such coefficients than this tell nothing of a frequency's step.
constexpr int kEnoughCoefficients = 8;
constexpr int kLargestStep = 128;
// The table is estimated from at most this many blocks spread over the picture.
constexpr std::int64_t kSampleBlocks = 4096;
// Below this many blocks (a megapixel) a second thread costs more to start than it saves;
// past four, the memory is the limit.
constexpr std::int64_t kBlocksPerThread = std::int64_t{1} << 14;
constexpr std::int64_t kMostThreads = 4;
// A picture is a decoded JPEG when at least this many frequencies have a step of 3 or more
// (a step of 2 fits three quarters of any coefficients), each told from at least
// kCoarseEvidence coefficients, so that a handful far from 0 that happen to fit a step do
// not make a JPEG.
constexpr int kCoarseSteps = 4;
constexpr int kCoarseEvidence = 32;

struct Basis {
    std::array<std::array<double, 8>, 8> c{};  // c[u][x], orthonormal
    Basis() {
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u][x] = (u == 0 ? std::sqrt(0.125) : 0.5) *
                          std::cos((2 * x + 1) * u * std::numbers::pi / 16);
    }
};

const Basis& TheBasis() {
    static const Basis basis;
    return basis;
}

// F = C f Cᵀ and back, f and F row-major (y, x) and (v, u).
Block Forward(const Block& f) {
    const auto& c = TheBasis().c;
    Block rows{};
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int x = 0; x < 8; ++x) s += c[u][x] * f[y * 8 + x];
            rows[y * 8 + u] = s;
        }
    Block out{};
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int y = 0; y < 8; ++y) s += c[v][y] * rows[y * 8 + u];
            out[v * 8 + u] = s;
        }
    return out;
}

Block Inverse(const Block& coefficients) {
    const auto& c = TheBasis().c;
    Block rows{};
    for (int v = 0; v < 8; ++v)
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            for (int u = 0; u < 8; ++u) s += c[u][x] * coefficients[v * 8 + u];
            rows[v * 8 + x] = s;
        }
    Block out{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            for (int v = 0; v < 8; ++v) s += c[v][y] * rows[v * 8 + x];
            out[y * 8 + x] = s;
        }
    return out;
}

// The block's luminance less 128, as the encoder shifts it, unrounded: the decoder's own
// sample is an integer within 0.5 of it. False where a value is clipped; `grey` says
// which pixels have three equal values; `colours` gets the pixels.
using Colours = std::array<std::uint32_t, 64>;

bool Luminance(const ConstRaster& picture, int bx, int by, Block& out, std::array<bool, 64>& grey,
               Colours& colours) {
    for (int y = 0; y < 8; ++y) {
        const std::uint32_t* row = picture.row(by * 8 + y) + bx * 8;
        for (int x = 0; x < 8; ++x) {
            const int r = static_cast<int>(row[x] & 0xFF);
            const int g = static_cast<int>((row[x] >> 8) & 0xFF);
            const int b = static_cast<int>((row[x] >> 16) & 0xFF);
            if (std::min({r, g, b}) == 0 || std::max({r, g, b}) == 255) return false;
            grey[y * 8 + x] = r == g && g == b;
            colours[y * 8 + x] = row[x];
            out[y * 8 + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
        }
    }
    return true;
}

Block Rounded(const Block& luminance) {
    Block rounded{};
    for (int k = 0; k < 64; ++k) rounded[k] = std::round(luminance[k]);
    return rounded;
}

struct Step {
    int step = 0;
    int counted = 0;  // the coefficients it was told from
};

// The largest step that nearly all the coefficients that it does not round to 0 fit: a
// divisor of the true step fits too, but a multiple only every other one. 0 where no step
// has enough such coefficients to tell.
Step EstimateStep(const std::vector<double>& coefficients) {
    // A step q looks at the coefficients farther from 0 than max(1, q / 2): those whose
    // ceil(2 |c|) - 1, the largest step they count for, is at least max(q, 2). Ordered by
    // that, largest first (a counting sort), each step looks only at a first part of them,
    // which for the large steps is short.
    const auto largest = [](double c) {
        return static_cast<int>(std::min(std::ceil(2 * std::abs(c)) - 1, double{kLargestStep}));
    };
    std::array<int, kLargestStep + 2> from{};  // where those of each largest step begin
    for (const double c : coefficients) ++from[static_cast<std::size_t>(kLargestStep - largest(c))];
    for (std::size_t m = 1; m < from.size(); ++m) from[m] += from[m - 1];
    std::vector<double> ordered(coefficients.size());
    std::array<int, kLargestStep + 2> next{};
    std::copy(from.begin(), from.end() - 1, next.begin() + 1);
    for (const double c : coefficients)
        ordered[static_cast<std::size_t>(
            next[static_cast<std::size_t>(kLargestStep - largest(c))]++)] = c;
    for (int q = kLargestStep; q >= 1; --q) {
        // Those whose largest step is max(q, 2) or more.
        const int end = from[static_cast<std::size_t>(kLargestStep - std::max(q, 2))];
        int counted = 0;
        int fit = 0;
        for (int i = 0; i < end; ++i) {
            const double c = ordered[static_cast<std::size_t>(i)];
            ++counted;
            fit += std::abs(c - q * std::round(c / q)) <= kFit;
        }
        if (counted >= kEnoughCoefficients && fit >= kStepFits * counted) return {q, counted};
    }
    return {};
}

// A coefficient on the table's lattice. Where the step is unknown, a coefficient near 0 is
// taken as 0 (nearly all of them are, at such frequencies) and any other as it is; a step
// of 1 tells nothing that rounding would not blur, so it is kept as it is too.
double Quantised(double c, int q) {
    if (q == 0) return std::abs(c) < 1 ? 0 : c;
    if (q == 1) return c;
    return q * std::round(c / q);
}

// The decoder rounds the block's samples (0.5 at most) and the colours made from them
// (0.5 at most again in the luminance computed from them): a block that quantises to a
// lattice point and decodes to within this of every sample is one a JPEG decoder made.
// A ±1 change moves a sample by 0.11 to 0.59 more, which takes it past this where it was
// already far from its rounding. A grey pixel's colours are its sample, not rounded again,
// so it is held to the sample's rounding alone, with a margin for the decoder's integer
// transform.
constexpr double kSampleSlack = 1.0;
constexpr double kGreySampleSlack = 0.75;

// The lattice point is found from the rounded luminance, the decoder's own samples, whose
// coefficients lie within the samples' rounding of it; the block decoded from it is then
// compared with the unrounded luminance, which lies within both roundings of it.
int Channel(std::uint32_t word, int ch) { return static_cast<int>((word >> (8 * ch)) & 0xFF); }

bool ColourFits(int y, std::uint32_t word) {
    return JpegColourFits(y, Channel(word, 0), Channel(word, 1), Channel(word, 2));
}

// With `colours`, each pixel must also be a colour the decoder makes from one of the two
// samples nearest the block decoded from the lattice point (its integer transform may
// round the other way).
enum class Fit { Compatible, Luminance, Colour };

// Which test a block fails first, if any: the luminance, or (where the luminance comes
// back) a pixel's colour.
Fit Compatible(const Block& luminance, const std::array<bool, 64>& grey, const Colours* colours,
               const std::array<int, 64>& table) {
    Block coefficients = Forward(Rounded(luminance));
    for (int k = 0; k < 64; ++k) coefficients[k] = Quantised(coefficients[k], table[k]);
    const Block back = Inverse(coefficients);
    for (int k = 0; k < 64; ++k)
        if (std::abs(back[k] - luminance[k]) > (grey[k] ? kGreySampleSlack : kSampleSlack))
            return Fit::Luminance;
    if (colours == nullptr) return Fit::Compatible;
    for (int k = 0; k < 64; ++k) {
        const int below = std::clamp(static_cast<int>(std::floor(back[k] + 128)), 0, 254);
        if (!ColourFits(below, (*colours)[k]) && !ColourFits(below + 1, (*colours)[k]))
            return Fit::Colour;
    }
    return Fit::Compatible;
}

// The decoder's colours are checked only where the picture's are as a libjpeg decoder
// makes them: at least this share of the pixels in the sample fit their rounded luminance.
// Another decoder's colours fit far fewer; ±1 changes to 1 % of the values cost 3 %.
constexpr double kColoursFit = 0.9;

}  // namespace

JpegCompatibility CheckJpegCompatibility(const ConstRaster& picture) {
    JpegCompatibility result;
    const std::int64_t across = picture.width() / 8;
    const std::int64_t down = picture.height() / 8;
    const std::int64_t blocks = across * down;
    if (blocks == 0) return result;

    std::array<std::vector<double>, 64> sample;
    const std::int64_t stride = std::max<std::int64_t>(1, blocks / kSampleBlocks);
    Block luminance{};
    std::array<bool, 64> grey{};
    Colours colours{};
    std::int64_t sampled = 0;
    std::int64_t fitting = 0;
    for (std::int64_t i = 0; i < blocks; i += stride) {
        if (!Luminance(picture, static_cast<int>(i % across), static_cast<int>(i / across),
                       luminance, grey, colours))
            continue;
        for (int k = 0; k < 64; ++k)
            fitting += ColourFits(static_cast<int>(std::round(luminance[k] + 128)), colours[k]);
        sampled += 64;
        // Rounded, the luminance is the decoder's own samples: the colours' rounding moves
        // the unrounded one alike over a smooth block, by as much as half a level, which
        // would shift its mean off the table's step.
        const Block c = Forward(Rounded(luminance));
        for (int k = 0; k < 64; ++k) sample[k].push_back(c[k]);
    }
    int coarse = 0;
    for (int k = 0; k < 64; ++k) {
        const Step step = EstimateStep(sample[k]);
        result.table[k] = step.step;
        coarse += step.step >= 3 && step.counted >= kCoarseEvidence;
    }
    result.decompressed = coarse >= kCoarseSteps;
    result.decoderColours =
        sampled > 0 && static_cast<double>(fitting) >= kColoursFit * static_cast<double>(sampled);

    // A picture that is no decoded JPEG has nothing more to judge.
    if (!result.decompressed) return result;
    // Every block, in runs of blocks one for each usable core that pays for a thread: each
    // block is judged alone, and the runs' counts add up.
    struct Counts {
        std::int64_t judged = 0;
        std::int64_t incompatible = 0;
        std::int64_t colour = 0;
    };
    const auto judge = [&](std::int64_t first, std::int64_t end, Counts& counts) {
        Block own{};
        std::array<bool, 64> ownGrey{};
        Colours ownColours{};
        for (std::int64_t i = first; i < end; ++i) {
            if (!Luminance(picture, static_cast<int>(i % across), static_cast<int>(i / across), own,
                           ownGrey, ownColours))
                continue;
            ++counts.judged;
            const Fit fit = Compatible(own, ownGrey, result.decoderColours ? &ownColours : nullptr,
                                       result.table);
            counts.incompatible += fit != Fit::Compatible;
            counts.colour += fit == Fit::Colour;
        }
    };
    const auto threads = static_cast<unsigned>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(UsableCores(), blocks / kBlocksPerThread), 1, kMostThreads));
    std::vector<Counts> parts(threads);
    {
        std::vector<std::jthread> others;
        for (unsigned t = 1; t < threads; ++t)
            others.emplace_back(judge, blocks * t / threads, blocks * (t + 1) / threads,
                                std::ref(parts[t]));
        judge(0, blocks / threads, parts[0]);
    }
    for (const Counts& part : parts) {
        result.judgedBlocks += part.judged;
        result.incompatibleBlocks += part.incompatible;
        result.colourBlocks += part.colour;
    }
    return result;
}

}  // namespace zarvik::detect
