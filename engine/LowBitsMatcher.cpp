// SPDX-License-Identifier: GPL-3.0-or-later
#include "LowBitsMatcher.h"

#include <array>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "VectorSupport.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zarvik {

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

// The helpers below pass vectors of 64 bytes by value, which GCC warns would be passed
// differently with and without AVX. They are all inlined into the functions that run them
// (so that the AVX2 and AVX-512 copies have them in those too) and never called across a
// boundary.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define ZARVIK_INLINE [[gnu::always_inline]] inline

// What a run of matching needs from the matcher, copied into registers: `words` could
// alias any of it, and the compiler would load it again after every store.
struct MatchInputs {
    const std::uint32_t* chunks;
    const unsigned char* coins;
    std::int64_t firstCoin;
    std::uint32_t keep;
    int full;
};

// The smaller of two, lane by lane for vectors.
template <class T>
ZARVIK_INLINE T Min(T a, T b) {
    return a < b ? a : b;
}

// The matching of one pixel word, for `Shift` the partly covered channel's place, in
// scalars or in vectors of words alike. With a coin of 0 or 1 added to the channel's
// change d under replacement, a tie falls on either side of the bounds by the coin:
//   down (2^b less) when d > half, or d = half and the coin is 1:   d + coin > half;
//   up (2^b more)   when d < -half, or d = -half and the coin is 0: d + coin <= -half.
// Down only where the channel's bits above the covered ones are not all 0, up only where
// they are not all 1: the value then stays within 0 to 255. Those bits are the same before
// and after.
//
// Each pair of conditions is one comparison of a minimum with 0: GCC breaks a vector
// expression that combines two comparisons into single lanes before it inlines the helper
// into the AVX code.
template <std::uint32_t Shift, class Word, class Signed>
ZARVIK_INLINE Word MatchWord(Word old, Word chunk, Signed coin, std::uint32_t keep, int full) {
    const int half = full / 2;
    const std::uint32_t move = static_cast<std::uint32_t>(full) << Shift;
    const std::uint32_t above = (0xFFu << Shift) & keep;  // the channel's uncovered bits
    const Word after = (old & keep) | chunk;
    // The lower channels' bits are shifted out: only the partly covered channel's count.
    const Signed t = (Signed)(chunk >> Shift) - (Signed)((old & ~keep) >> Shift) + coin;
    // Below 2^24, so as signed the same.
    const Signed high = (Signed)(old & above);
    const auto down = Min(t - half, high) > 0;
    const auto up = Min(1 - half - t, static_cast<std::int32_t>(above) - high) > 0;
    if constexpr (std::is_integral_v<Word>)
        return after + (up ? move : 0u) - (down ? move : 0u);
    else
        return after + ((Word)up & move) - ((Word)down & move);
}

using Words8 = std::uint32_t __attribute__((vector_size(32)));
using Signed8 = std::int32_t __attribute__((vector_size(32)));
using Words16 = std::uint32_t __attribute__((vector_size(64)));
using Signed16 = std::int32_t __attribute__((vector_size(64)));

// Spelled out: GCC drops a vector size that depends on a template's parameter.
template <int Lanes>
struct Vector {
    using Words = std::conditional_t<Lanes == 8, Words8, Words16>;
    using Signed = std::conditional_t<Lanes == 8, Signed8, Signed16>;
    static_assert(sizeof(Words) == 4 * Lanes);
};

// Each lane's bit in a window of coins.
template <int Lanes>
ZARVIK_INLINE typename Vector<Lanes>::Signed LaneBits() {
    std::array<std::int32_t, Lanes> lanes{};
    for (int lane = 0; lane < Lanes; ++lane) lanes[lane] = 1 << lane;
    typename Vector<Lanes>::Signed bits;
    std::memcpy(&bits, lanes.data(), sizeof bits);
    return bits;
}

// Contiguous words `Lanes` at a time, without a branch: the choices are random, so
// branches would miss half the time; then the rest, and every run with gaps, one by one.
template <std::uint32_t Shift, int Lanes>
ZARVIK_INLINE void MatchRun(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                            const MatchInputs& in) {
    using Words = typename Vector<Lanes>::Words;
    using Signed = typename Vector<Lanes>::Signed;
    const std::uint32_t* const chunks = in.chunks;
    const unsigned char* const coins = in.coins;
    const std::int64_t firstCoin = in.firstCoin;
    const std::uint32_t keep = in.keep;
    const int full = in.full;
    std::int64_t i = 0;
    if (step == 1) {
        for (; i + Lanes <= count; i += Lanes) {
            Words old;
            Words chunk;
            std::memcpy(&old, words + i, sizeof old);
            std::memcpy(&chunk, chunks + i, sizeof chunk);
            // The lanes' coins start anywhere in a byte: four bytes hold them.
            const std::int64_t k = firstCoin + i;
            std::uint32_t window = 0;
            std::memcpy(&window, coins + (k >> 3), sizeof window);
            const Signed lanes = Signed{} + static_cast<std::int32_t>(window >> (k & 7));
            const Signed coin = (Signed)((lanes & LaneBits<Lanes>()) != 0);
            // A comparison gives -1 where true.
            const Words after = MatchWord<Shift>(old, chunk, -coin, keep, full);
            std::memcpy(words + i, &after, sizeof after);
        }
    }
    for (; i < count; ++i) {
        const std::int64_t k = firstCoin + i;
        const int coin = (coins[k >> 3] >> (k & 7)) & 1;
        words[i * step] = MatchWord<Shift>(words[i * step], chunks[i], coin, keep, full);
    }
}

// One function per channel place, each built for the baseline, AVX2 and AVX-512, where
// eight or sixteen pixels take one instruction instead of two or four.
template <std::uint32_t Shift>
void MatchBaseline(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                   const MatchInputs& in) {
    MatchRun<Shift, 8>(words, step, count, in);
}

#if defined(__x86_64__) || defined(__i386__)
template <std::uint32_t Shift>
__attribute__((target("avx2"))) void MatchAvx2(std::uint32_t* words, std::ptrdiff_t step,
                                               std::int64_t count, const MatchInputs& in) {
    MatchRun<Shift, 8>(words, step, count, in);
}

// With AVX-512 the conditions are masks and the coins load straight into one, which takes
// half the instructions of the generic code.
template <std::uint32_t Shift>
__attribute__((target("arch=x86-64-v4"))) void MatchAvx512(std::uint32_t* words,
                                                           std::ptrdiff_t step,
                                                           std::int64_t count,
                                                           const MatchInputs& in) {
    const std::uint32_t* const chunks = in.chunks;
    const unsigned char* const coins = in.coins;
    const std::int64_t firstCoin = in.firstCoin;
    const int half = in.full / 2;
    const std::uint32_t above = (0xFFu << Shift) & in.keep;
    const __m512i keep = _mm512_set1_epi32(static_cast<int>(in.keep));
    const __m512i low = _mm512_set1_epi32(static_cast<int>(~in.keep));
    const __m512i aboveLanes = _mm512_set1_epi32(static_cast<int>(above));
    const __m512i move = _mm512_set1_epi32(in.full << Shift);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i halfLanes = _mm512_set1_epi32(half);
    const __m512i minusHalf = _mm512_set1_epi32(-half);
    std::int64_t i = 0;
    if (step == 1) {
        for (; i + 16 <= count; i += 16) {
            const __m512i old = _mm512_loadu_si512(words + i);
            const __m512i chunk = _mm512_loadu_si512(chunks + i);
            const std::int64_t k = firstCoin + i;
            std::uint32_t window = 0;
            std::memcpy(&window, coins + (k >> 3), sizeof window);
            const __mmask16 coin = _cvtu32_mask16(window >> (k & 7));
            // Shifted as vectors of words: GCC 12 warns of the shift intrinsic's own code.
            const Words16 oldLow = (Words16)_mm512_and_si512(old, low);
            __m512i t = _mm512_sub_epi32((__m512i)((Words16)chunk >> Shift),
                                         (__m512i)(oldLow >> Shift));
            t = _mm512_mask_add_epi32(t, coin, t, one);
            const __m512i high = _mm512_and_si512(old, aboveLanes);
            const __mmask16 down =
                _mm512_mask_cmpgt_epi32_mask(_mm512_test_epi32_mask(old, aboveLanes), t, halfLanes);
            const __mmask16 up = _mm512_mask_cmple_epi32_mask(
                _mm512_cmpneq_epi32_mask(high, aboveLanes), t, minusHalf);
            __m512i after = _mm512_or_si512(_mm512_and_si512(old, keep), chunk);
            after = _mm512_mask_add_epi32(after, up, after, move);
            after = _mm512_mask_sub_epi32(after, down, after, move);
            _mm512_storeu_si512(words + i, after);
        }
    }
    for (; i < count; ++i) {
        const std::int64_t k = firstCoin + i;
        const int coin = (coins[k >> 3] >> (k & 7)) & 1;
        words[i * step] = MatchWord<Shift>(words[i * step], chunks[i], coin, in.keep, in.full);
    }
}
#endif

template <std::uint32_t Shift>
void MatchAt(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
             const MatchInputs& in) {
#if defined(__x86_64__) || defined(__i386__)
    switch (UsableVectors()) {
        case Vectors::Avx512:
            return MatchAvx512<Shift>(words, step, count, in);
        case Vectors::Avx2:
            return MatchAvx2<Shift>(words, step, count, in);
        case Vectors::Baseline:
            break;
    }
#endif
    MatchBaseline<Shift>(words, step, count, in);
}

}  // namespace

void LowBitsMatcher::Match(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) const {
    const MatchInputs in{chunks_.data(), coins_.data(), nextBit_, keep_, full_};
    switch (shift_) {
        case 0:
            return MatchAt<0>(words, step, count, in);
        case 8:
            return MatchAt<8>(words, step, count, in);
        default:
            return MatchAt<16>(words, step, count, in);
    }
}

}  // namespace zarvik
