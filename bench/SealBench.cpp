// SPDX-License-Identifier: GPL-3.0-or-later
// Sealing and unsealing at the default cost, beside the key derivation alone: the
// difference between them is what compression, the cipher and the armour cost, and the
// derivation's share of the whole shows at a glance.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "KeyDerivation.h"
#include "Passphrase.h"
#include "Sealer.h"

namespace zarvik::seal {
namespace {

constexpr std::string_view kPassphrase = "correct horse battery staple";

// Words drawn at random: compresses about as ordinary prose does.
std::string Prose(std::size_t bytes) {
    static constexpr std::string_view kWords[] = {
        "the ",   "picture ", "hides ", "a ",       "message ", "in ",    "its ",  "low ",
        "bits ",  "and ",     "only ",  "whoever ", "knows ",   "the ",   "pass ", "phrase ",
        "reads ", "it ",      "back, ", "word ",    "for ",     "word. ", "Then ", "again "};
    std::mt19937 rng(7);
    std::string text;
    while (text.size() < bytes) text += kWords[rng() % std::size(kWords)];
    text.resize(bytes);
    return text;
}

void BM_DeriveKey(benchmark::State& state) {
    const auto passphrase = NormalisedPassphrase(kPassphrase);
    const std::array<std::uint8_t, kSaltBytes> salt{};
    for (auto _ : state) benchmark::DoNotOptimize(DeriveKey(*passphrase, salt, kDefaultCost));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Seal(benchmark::State& state) {
    const Content content = Content::Text(Prose(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const SealResult sealed = Seal(content, kPassphrase);
        if (!sealed.ok()) state.SkipWithError(sealed.problem.message().c_str());
        benchmark::DoNotOptimize(sealed.armour.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Seal)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unseal(benchmark::State& state) {
    const Content content = Content::Text(Prose(static_cast<std::size_t>(state.range(0))));
    const SealResult sealed = Seal(content, kPassphrase);
    for (auto _ : state) {
        const UnsealResult opened = Unseal(sealed.armour, kPassphrase);
        if (!opened.ok()) state.SkipWithError(opened.problem.message().c_str());
        benchmark::DoNotOptimize(opened.content.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["armour_chars"] = static_cast<double>(sealed.armour.size());
}
BENCHMARK(BM_Unseal)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zarvik::seal
