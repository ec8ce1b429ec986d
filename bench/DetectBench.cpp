// SPDX-License-Identifier: GPL-3.0-or-later
// The detectors against a floor: one pass that only reads every pixel word of the same
// picture and adds them up, the least any analysis must do. The structural detectors'
// counting pass should take at most twice as long; the SPAM features and the JPEG check
// cost more, and are timed apart. Times are wall-clock: a large picture is counted on
// several cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Analysis.h"
#include "CountsUpdate.h"
#include "JpegCompatibility.h"
#include "PixelCounts.h"
#include "Raster.h"
#include "SpamFeatures.h"

namespace zarvik::detect {
namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;  // 48 megapixels

// A photograph-like picture: smooth shading plus noise, so that neighbouring values are
// close and repeat as they do in photographs (random values would make the counts' memory
// accesses look worse than they are).
std::vector<std::uint32_t>& Pixels() {
    static std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(static_cast<std::size_t>(kWidth) * kHeight);
        std::mt19937 rng(48);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t word = 0xFF000000u;
                for (int ch = 0; ch < 3; ++ch) {
                    const double shade =
                        100 + 40 * ch + 30 * std::sin(x / 300.0 + ch) * std::cos(y / 230.0 - ch);
                    const auto v =
                        static_cast<std::uint32_t>(shade + static_cast<double>(rng() % 5));
                    word |= std::min(v, 255u) << (8 * ch);
                }
                p[static_cast<std::size_t>(y) * kWidth + x] = word;
            }
        }
        return p;
    }();
    return pixels;
}

void BM_DetectFloor(benchmark::State& state) {
    const auto& pixels = Pixels();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const std::uint32_t word : pixels) sum += word;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_DetectFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every detector (analyse, the verdict after a hidden APPLY), and the structural ones alone
// (the verdicts around a plain or sealed APPLY).
void BM_Analyse(benchmark::State& state) {
    auto& pixels = Pixels();
    const auto which = static_cast<Detectors>(state.range(0));
    for (auto _ : state) {
        const PictureAnalysis analysis = Analyse(Raster(pixels.data(), kWidth, kHeight), which);
        benchmark::DoNotOptimize(analysis.channels[0].spa);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_Analyse)
    ->ArgName("all")
    ->Arg(static_cast<int>(Detectors::Structural))
    ->Arg(static_cast<int>(Detectors::All))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parts of the analysis beyond the counting pass: the SPAM features of the three
// channels, on one core and on the bands the usable cores take (0), and the
// JPEG-compatibility check on one core.
void BM_SpamFeatures(benchmark::State& state) {
    auto& pixels = Pixels();
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const PictureSpamVector features = Spam(Raster(pixels.data(), kWidth, kHeight), threads);
        benchmark::DoNotOptimize(features[0]);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_SpamFeatures)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_JpegCompatibility(benchmark::State& state) {
    auto& pixels = Pixels();
    for (auto _ : state) {
        const JpegCompatibility check =
            CheckJpegCompatibility(Raster(pixels.data(), kWidth, kHeight));
        benchmark::DoNotOptimize(check.judgedBlocks);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_JpegCompatibility)->Unit(benchmark::kMillisecond)->UseRealTime();

// The counting pass on one core, for the cost per pixel without the split, and on two, the
// cores of the machines we build on.
void BM_CountPixels(benchmark::State& state) {
    auto& pixels = Pixels();
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const PixelCounts counts =
            CountPixels(Raster(pixels.data(), kWidth, kHeight), kCurvePoints, threads);
        benchmark::DoNotOptimize(counts.channels[0].spa.x);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_CountPixels)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The counts kept band by band brought up to date after the first `rows` rows changed, as
// after an APPLY whose walk ends there: 1,000 rows are what a million characters take at
// level 1 with a stride of 1.
void BM_RecountRows(benchmark::State& state) {
    auto& pixels = Pixels();
    const Raster raster(pixels.data(), kWidth, kHeight);
    PictureCounts counts = CountPicture(raster, Detectors::Structural);
    const auto rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RecountRows(counts, raster, 0, rows);
        benchmark::DoNotOptimize(counts.pixels.channels[0].spa.x);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * rows);
}
BENCHMARK(BM_RecountRows)
    ->ArgName("rows")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(kHeight)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zarvik::detect
