// SPDX-License-Identifier: GPL-3.0-or-later
#include "LowBitsMatcher.h"

#include <cstring>
#include <span>
#include <stdexcept>

#include "VectorSupport.h"

namespace zarvik {

namespace {

using Words = std::uint32_t __attribute__((vector_size(32)));
using Lanes = std::int32_t __attribute__((vector_size(32)));

constexpr int kLanes = 8;

// The bit of each lane's coin in a byte of eight.
constexpr Lanes kLaneBit = {1, 2, 4, 8, 16, 32, 64, 128};

}  // namespace

LowBitsMatcher::LowBitsMatcher(int level, RandomBits& random)
    : random_(random),
      shift_(8 * (level / 8)),
      full_(1 << (level % 8)),
      keep_(~((1u << level) - 1)) {
    if (!HasFreedom(level) || level < 1 || level > 23)
        throw std::invalid_argument("matching needs a level that covers part of a channel");
}

void LowBitsMatcher::Refill() {
    random_.Fill(std::span(coins_).first(kBufferBits / 8));
    nextBit_ = 0;
}

namespace {

// What a run of matching needs from the matcher.
struct MatchInputs {
    const std::uint32_t* chunks;
    const unsigned char* coins;
    std::int64_t firstCoin;
    std::uint32_t keep;
    std::uint32_t shift;
    int full;
};

// With a coin of 0 or 1 added to replacement's change d, a tie falls on either side of the
// bounds by the coin:
//   down (2^b less) when d > half, or d = half and the coin is 1:   d + coin > half;
//   up (2^b more)   when d < -half, or d = -half and the coin is 0: d + coin <= -half.
// Either way only if the value stays within 0 to 255.
[[gnu::always_inline]] inline void MatchRun(std::uint32_t* words, std::ptrdiff_t step,
                                            std::int64_t count, const MatchInputs& in) {
    const std::uint32_t shift = in.shift;
    const int full = in.full;
    const int half = full / 2;
    const std::uint32_t move = static_cast<std::uint32_t>(full) << shift;
    std::int64_t i = 0;
    if (step == 1) {
        // Without a branch: the choices are random, so branches would miss half the time.
        for (; i + kLanes <= count; i += kLanes) {
            Words old;
            Words chunk;
            std::memcpy(&old, words + i, sizeof old);
            std::memcpy(&chunk, in.chunks + i, sizeof chunk);
            Words after = (old & in.keep) | chunk;
            const std::int64_t k = in.firstCoin + i;
            std::uint16_t window = 0;
            std::memcpy(&window, in.coins + (k >> 3), sizeof window);
            const Lanes coin = (window >> (k & 7)) & kLaneBit;
            const Lanes was = (Lanes)((old >> shift) & 0xFF);
            const Lanes now = (Lanes)((after >> shift) & 0xFF);
            // A comparison gives -1 where true: subtracting adds the coin.
            const Lanes t = now - was - (coin != 0);
            const Lanes down = (t > half) & (now >= full);
            const Lanes up = (t <= -half) & (now <= 255 - full);
            after = after + ((Words)up & move) - ((Words)down & move);
            std::memcpy(words + i, &after, sizeof after);
        }
    }
    for (; i < count; ++i) {
        const std::uint32_t old = words[i * step];
        const std::uint32_t after = (old & in.keep) | in.chunks[i];
        const int was = static_cast<int>((old >> shift) & 0xFF);
        const int now = static_cast<int>((after >> shift) & 0xFF);
        const std::int64_t k = in.firstCoin + i;
        const int t = now - was + ((in.coins[k >> 3] >> (k & 7)) & 1);
        const bool down = t > half && now >= full;
        const bool up = t <= -half && now <= 255 - full;
        words[i * step] = after + (up ? move : 0u) - (down ? move : 0u);
    }
}

// The same run built for AVX2, where eight pixels take one instruction instead of two.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void MatchRunAvx2(std::uint32_t* words, std::ptrdiff_t step,
                                                  std::int64_t count, const MatchInputs& in) {
    MatchRun(words, step, count, in);
}
#endif

}  // namespace

void LowBitsMatcher::Match(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) const {
    const MatchInputs in{
        chunks_.data(), coins_.data(), nextBit_, keep_, static_cast<std::uint32_t>(shift_), full_};
#if defined(__x86_64__) || defined(__i386__)
    if (UsableVectors() != Vectors::Baseline) {
        MatchRunAvx2(words, step, count, in);
        return;
    }
#endif
    MatchRun(words, step, count, in);
}

}  // namespace zarvik
