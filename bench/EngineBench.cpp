// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against a floor: one pass that rewrites the lowest bit of every pixel word of
// the same buffer, the least any embedding must do. Password "A" visits every pixel, so
// the floor and the engine touch the same words. Embedding runs with replacement and with
// matching, at every level; at levels 8, 16 and 24 matching has nothing to choose and must
// cost nothing extra.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Embedder.h"
#include "Extractor.h"
#include "Raster.h"
#include "StepSequence.h"
#include "UnattendedRead.h"

namespace zarvik {
namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;  // 48 megapixels

// The picture as made, never written to.
const std::vector<std::uint32_t>& Pristine() {
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> made(static_cast<std::size_t>(kWidth) * kHeight);
        std::mt19937 rng(48);
        for (auto& word : made) word = 0xFF000000u | (rng() & 0xFFFFFFu);
        return made;
    }();
    return pixels;
}

// The working copy that the cases write to.
std::vector<std::uint32_t>& Pixels() {
    static std::vector<std::uint32_t> pixels = Pristine();
    return pixels;
}

// Puts the pristine pixels back: an embedding into pixels that already carry its text
// would find nothing to change.
void Refresh(std::vector<std::uint32_t>& pixels) {
    std::memcpy(pixels.data(), Pristine().data(), pixels.size() * sizeof pixels[0]);
}

// The text that, with its frame, exactly fills every pixel at `level`.
std::string FillingText(int level) {
    const std::int64_t chars = std::int64_t{kWidth} * kHeight * level / 8;
    return std::string(static_cast<std::size_t>(chars - 9), 'q');
}

void BM_Floor(benchmark::State& state) {
    auto& pixels = Pixels();
    std::uint32_t bit = 0;
    for (auto _ : state) {
        for (auto& word : pixels) {
            word = (word & ~1u) | (bit & 1u);
            ++bit;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

// Replacement and matching, row by row, each time into the pristine pixels (put back
// outside the timing): matching pays for its coin tosses (the system's generator, as a real
// apply uses) and for moving the partly covered channel.
void BM_Embed(benchmark::State& state, Embedding embedding) {
    const int level = static_cast<int>(state.range(0));
    auto& pixels = Pixels();
    const std::string text = FillingText(level);
    const StepSequence steps("A");
    EngineState engine;
    // Once before timing, so `msg` has its memory: the first touch of fresh memory costs
    // far more than the work itself and is paid once per program, not per apply.
    Embed(Raster(pixels.data(), kWidth, kHeight), text, steps, level, engine, nullptr, embedding);
    for (auto _ : state) {
        state.PauseTiming();
        Refresh(pixels);
        state.ResumeTiming();
        const ApplyReport report = Embed(Raster(pixels.data(), kWidth, kHeight), text, steps, level,
                                         engine, nullptr, embedding);
        if (!report.beep()) state.SkipWithError("the text did not fit");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK_CAPTURE(BM_Embed, Replacement, Embedding::Replacement)
    ->DenseRange(1, 24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Embed, Matching, Embedding::Matching)
    ->DenseRange(1, 24)
    ->Unit(benchmark::kMillisecond);

void BM_Extract(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto& pixels = Pixels();
    const StepSequence steps("A");
    EngineState engine;
    Embed(Raster(pixels.data(), kWidth, kHeight), FillingText(level), steps, level, engine);
    for (auto _ : state) {
        UnattendedRead host;
        const ReadReport report =
            Extract(Raster(pixels.data(), kWidth, kHeight), steps, engine, host);
        if (report.end != ReadEnd::Incomplete && report.end != ReadEnd::Found)
            state.SkipWithError("the message was not found");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_Extract)->DenseRange(1, 24)->Unit(benchmark::kMillisecond);

void BM_ShowAll(benchmark::State& state) {
    auto& pixels = Pixels();
    const StepSequence steps("A");
    EngineState engine;
    for (auto _ : state) {
        UnattendedRead host(true);
        Extract(Raster(pixels.data(), kWidth, kHeight), steps, engine, host);
        benchmark::DoNotOptimize(engine.msg.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_ShowAll)->Unit(benchmark::kMillisecond);

// A picture without a message: every level gives up at its first character, so the cost
// must not grow with the picture.
void BM_NoMessage(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
    const StepSequence steps("A");
    EngineState engine;
    for (auto _ : state) {
        UnattendedRead host;
        const ReadReport report =
            Extract(Raster(pixels.data(), width, height), steps, engine, host);
        if (report.end != ReadEnd::NoneFound) state.SkipWithError("found a message in black");
    }
}
BENCHMARK(BM_NoMessage)->Args({1000, 1000})->Args({kWidth, kHeight})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarvik
