// SPDX-License-Identifier: GPL-3.0-or-later
// Kernels that move the chunks of groups of eight pixels, a group's `level` bytes at a time.
#include "ChunkGroups.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "VectorSupport.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZARVIK_HAVE_X86 1
#endif

#include "VectorCode.h"

namespace zarvik {
namespace {

constexpr int kGroup = 8;  // pixels

// Where pixel k's chunk starts, counted from its group's first byte: the byte, and the bits
// of that byte before it.
constexpr int FirstByte(int level, int k) { return k * level / 8; }
constexpr int SkippedBits(int level, int k) { return k * level % 8; }

template <int Level>
constexpr std::uint32_t kLow = (1u << Level) - 1;

// How many groups of `bytes` bytes each, whose last reaches `reach` bytes from its start,
// fit in `limit` bytes.
constexpr std::int64_t GroupsWithin(std::int64_t limit, int bytes, std::int64_t reach) {
    return limit < reach ? 0 : (limit - reach) / bytes + 1;
}

// Calls f(std::integral_constant<int, K>) for K = 0 .. 7, spelled out.
template <class F>
ZARVIK_INLINE void ForEachPixel(F&& f) {
    [&]<int... K>(std::integer_sequence<int, K...>) { (f(std::integral_constant<int, K>{}), ...); }
    (std::make_integer_sequence<int, kGroup>{});
}

// ---- Constant shifts, for any step --------------------------------------------------------

// Pixel K's chunk from its group's bytes, through a 64-bit window. Below level 8 the whole
// group fits one window, which the compiler then reads once for all eight.
template <int Level, int K>
ZARVIK_INLINE std::uint32_t ChunkOf(const unsigned char* group) {
    constexpr int at = Level < 8 ? 0 : FirstByte(Level, K);
    constexpr int skip = K * Level - 8 * at;
    std::uint64_t window = 0;
    std::memcpy(&window, group + at, sizeof window);
    return static_cast<std::uint32_t>((__builtin_bswap64(window) << skip) >> (64 - Level));
}

template <int Level, int FixedStep, bool Whole>
std::int64_t PutGroupsScalar(const unsigned char* bytes, std::int64_t available,
                             std::uint32_t* words, std::ptrdiff_t runtimeStep,
                             std::int64_t groups) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    constexpr std::int64_t reach = (Level < 8 ? 0 : FirstByte(Level, kGroup - 1)) + 8;
    groups = std::min(groups, GroupsWithin(available, Level, reach));
    for (std::int64_t g = 0; g < groups; ++g) {
        const unsigned char* group = bytes + g * Level;
        std::uint32_t* w = words + g * kGroup * step;
        ForEachPixel([&](auto k) {
            std::uint32_t& word = w[k * step];
            const std::uint32_t chunk = ChunkOf<Level, k>(group);
            word = Whole ? chunk : (word & ~kLow<Level>) | chunk;
        });
    }
    return groups;
}

// Pixel K's chunk joined to the bits before it (`pending`), and stored as the four bytes
// from its first byte on: the whole bytes are then final, and the rest the next pixel's
// store writes again.
template <int Level, int K>
ZARVIK_INLINE void StoreChunk(std::uint32_t word, std::uint64_t& pending, unsigned char* group) {
    constexpr int held = SkippedBits(Level, K) + Level;  // bits from the first byte on
    pending = (pending << Level) | (word & kLow<Level>);
    const std::uint32_t bytes =
        __builtin_bswap32(static_cast<std::uint32_t>(pending << (32 - held)));
    std::memcpy(group + FirstByte(Level, K), &bytes, sizeof bytes);
}

template <int Level, int FixedStep>
std::int64_t TakeGroupsScalar(const std::uint32_t* words, std::ptrdiff_t runtimeStep,
                              std::int64_t groups, unsigned char* out, std::int64_t room) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    constexpr std::int64_t reach = FirstByte(Level, kGroup - 1) + 4;
    groups = std::min(groups, GroupsWithin(room, Level, reach));
    for (std::int64_t g = 0; g < groups; ++g) {
        const std::uint32_t* w = words + g * kGroup * step;
        unsigned char* group = out + g * Level;
        std::uint64_t pending = 0;
        ForEachPixel([&](auto k) { StoreChunk<Level, k>(w[k * step], pending, group); });
    }
    return groups;
}

// ---- AVX2, for contiguous words -----------------------------------------------------------
//
// A group's eight lanes split into two halves of four, each read from or written to 16
// bytes of its own: the first from the group's first byte, the second from the byte where
// pixel 4 starts. Byte shuffles work within halves, and four chunks of up to 23 bits lie
// within 13 bytes of their half's start. Each lane sees its chunk through the four bytes
// from the chunk's first byte on, most significant first, as a 32-bit window.

#ifdef ZARVIK_HAVE_X86

// The byte where the second half starts in the group: pixel 4's first.
template <int Level>
constexpr int kHalfByte = FirstByte(Level, 4);

// Pixel k's first byte, counted from the start of its half. Its skipped bits are the same
// counted from either start, as both are whole bytes.
template <int Level>
constexpr int LaneByte(int k) {
    return FirstByte(Level, k) - (k < 4 ? 0 : kHalfByte<Level>);
}

struct Lanes {
    std::array<signed char, 32> bytes{};
    std::array<int, 8> counts{};
};

// The shuffle that gives each lane its window, and the right shifts that bring each chunk
// to the bottom of it.
template <int Level>
constexpr Lanes WindowsOf() {
    Lanes lanes;
    for (int k = 0; k < kGroup; ++k) {
        for (int i = 0; i < 4; ++i)
            lanes.bytes[4 * k + i] = static_cast<signed char>(LaneByte<Level>(k) + 3 - i);
        lanes.counts[k] = 32 - SkippedBits(Level, k) - Level;
    }
    return lanes;
}

// For writing: shuffle t puts byte t of each lane's window (t = 0 the most significant) at
// the lane's first byte + t of its half, where no other lane's byte t goes from level 8 on.
template <int Level>
constexpr Lanes WindowByte(int t) {
    Lanes lanes;
    for (auto& b : lanes.bytes) b = -128;  // nothing: a zero byte
    for (int k = 0; k < kGroup; ++k)
        lanes.bytes[16 * (k / 4) + LaneByte<Level>(k) + t] =
            static_cast<signed char>(4 * (k % 4) + 3 - t);
    return lanes;
}

ZARVIK_INLINE __attribute__((target("avx2"))) __m256i Load(const Lanes& lanes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.bytes.data()));
}

ZARVIK_INLINE __attribute__((target("avx2"))) __m256i Counts(const Lanes& lanes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.counts.data()));
}

template <int Level, bool Whole>
__attribute__((target("avx2"))) std::int64_t PutGroupsAvx2(const unsigned char* bytes,
                                                           std::int64_t available,
                                                           std::uint32_t* words,
                                                           std::int64_t groups) {
    static constexpr Lanes kWindows = WindowsOf<Level>();
    groups = std::min(groups, GroupsWithin(available, Level, kHalfByte<Level> + 16));
    const __m256i order = Load(kWindows);
    const __m256i shifts = Counts(kWindows);
    const __m256i low = _mm256_set1_epi32(static_cast<int>(kLow<Level>));
    for (std::int64_t g = 0; g < groups; ++g) {
        const unsigned char* group = bytes + g * Level;
        const __m256i loaded = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + kHalfByte<Level>)), 1);
        const __m256i chunks =
            _mm256_and_si256(_mm256_srlv_epi32(_mm256_shuffle_epi8(loaded, order), shifts), low);
        auto* target = reinterpret_cast<__m256i*>(words + g * kGroup);
        if constexpr (Whole) {
            _mm256_storeu_si256(target, chunks);
        } else {
            const __m256i kept = _mm256_andnot_si256(low, _mm256_loadu_si256(target));
            _mm256_storeu_si256(target, _mm256_or_si256(kept, chunks));
        }
    }
    return groups;
}

// How many words ahead of the joining the picture is fetched. The joining takes enough
// instructions a word that the processor, its window of instructions full, cannot ask for
// as many lines at once as a plainer loop does, and its own prefetching does not fill the
// gap: with the fetches ahead, level 16 goes from 1.7 to 1.4 times the floor loop.
constexpr std::int64_t kFetchAhead = 1024;

// From level 9 on every chunk starts in a byte of its own: each lane's window is shifted
// into place, its four bytes put where they go by four shuffles and joined; the second
// half's 16 bytes then take in the end of the first's.
template <int Level>
__attribute__((target("avx2"))) std::int64_t TakeWideGroupsAvx2(const std::uint32_t* words,
                                                                std::int64_t groups,
                                                                unsigned char* out,
                                                                std::int64_t room) {
    static_assert(Level > 8);
    static constexpr Lanes kWindows = WindowsOf<Level>();
    static constexpr std::array<Lanes, 4> kBytes = {WindowByte<Level>(0), WindowByte<Level>(1),
                                                    WindowByte<Level>(2), WindowByte<Level>(3)};
    constexpr int half = kHalfByte<Level>;
    groups = std::min(groups, GroupsWithin(room, Level, half + 16));
    // Left shifts: the chunk from the top of the window down.
    const __m256i shifts = Counts(kWindows);
    const __m256i low = _mm256_set1_epi32(static_cast<int>(kLow<Level>));
    const __m256i byte0 = Load(kBytes[0]);
    const __m256i byte1 = Load(kBytes[1]);
    const __m256i byte2 = Load(kBytes[2]);
    const __m256i byte3 = Load(kBytes[3]);
    for (std::int64_t g = 0; g < groups; ++g) {
        if (g % 2 == 0) __builtin_prefetch(words + g * kGroup + kFetchAhead);
        const __m256i chunks = _mm256_and_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + g * kGroup)), low);
        const __m256i windows = _mm256_sllv_epi32(chunks, shifts);
        const __m256i joined =
            _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(windows, byte0),
                                            _mm256_shuffle_epi8(windows, byte1)),
                            _mm256_or_si256(_mm256_shuffle_epi8(windows, byte2),
                                            _mm256_shuffle_epi8(windows, byte3)));
        const __m128i first = _mm256_castsi256_si128(joined);
        const __m128i second =
            _mm_or_si128(_mm256_extracti128_si256(joined, 1), _mm_srli_si128(first, half));
        unsigned char* group = out + g * Level;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(group), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(group + half), second);
    }
    return groups;
}

// Below level 8 a group's 8 x level bits fit one 64-bit word: neighbours are joined in
// pairs, the pairs in fours, the fours into the eight, then stored most significant first.
template <int Level>
__attribute__((target("avx2"))) std::int64_t TakeNarrowGroupsAvx2(const std::uint32_t* words,
                                                                  std::int64_t groups,
                                                                  unsigned char* out,
                                                                  std::int64_t room) {
    static_assert(Level < 8);
    groups = std::min(groups, GroupsWithin(room, Level, 8));
    const __m256i low = _mm256_set1_epi32(static_cast<int>(kLow<Level>));
    const __m256i evenLanes = _mm256_set1_epi64x(0xFFFFFFFF);
    for (std::int64_t g = 0; g < groups; ++g) {
        const __m256i chunks = _mm256_and_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + g * kGroup)), low);
        const __m256i pairs =
            _mm256_or_si256(_mm256_slli_epi64(_mm256_and_si256(chunks, evenLanes), Level),
                            _mm256_srli_epi64(chunks, 32));
        const __m256i fours =
            _mm256_or_si256(_mm256_slli_epi64(pairs, 2 * Level), _mm256_srli_si256(pairs, 8));
        const __m128i eight = _mm_or_si128(_mm_slli_epi64(_mm256_castsi256_si128(fours), 4 * Level),
                                           _mm256_extracti128_si256(fours, 1));
        const auto bits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eight));
        const std::uint64_t bytes = __builtin_bswap64(bits << (64 - 8 * Level));
        std::memcpy(out + g * Level, &bytes, sizeof bytes);
    }
    return groups;
}

template <int Level>
std::int64_t TakeGroupsAvx2(const std::uint32_t* words, std::int64_t groups, unsigned char* out,
                            std::int64_t room) {
    if constexpr (Level < 8)
        return TakeNarrowGroupsAvx2<Level>(words, groups, out, room);
    else
        return TakeWideGroupsAvx2<Level>(words, groups, out, room);
}

bool HasAvx2() { return UsableVectors() >= Vectors::Avx2; }

#endif

template <int Level>
std::int64_t PutAt(const unsigned char* bytes, std::int64_t available, std::uint32_t* words,
                   std::ptrdiff_t step, std::int64_t groups, bool whole) {
#ifdef ZARVIK_HAVE_X86
    if (step == 1 && HasAvx2()) {
        return whole ? PutGroupsAvx2<Level, true>(bytes, available, words, groups)
                     : PutGroupsAvx2<Level, false>(bytes, available, words, groups);
    }
#endif
    if (step == 1) {
        return whole ? PutGroupsScalar<Level, 1, true>(bytes, available, words, 1, groups)
                     : PutGroupsScalar<Level, 1, false>(bytes, available, words, 1, groups);
    }
    return whole ? PutGroupsScalar<Level, 0, true>(bytes, available, words, step, groups)
                 : PutGroupsScalar<Level, 0, false>(bytes, available, words, step, groups);
}

template <int Level>
std::int64_t TakeAt(const std::uint32_t* words, std::ptrdiff_t step, std::int64_t groups,
                    unsigned char* out, std::int64_t room) {
    std::int64_t done = 0;
#ifdef ZARVIK_HAVE_X86
    // The vector kernels stop short of the end, where their stores would pass the room.
    if constexpr (Level != 8) {
        if (step == 1 && HasAvx2()) done = TakeGroupsAvx2<Level>(words, groups, out, room);
    }
#endif
    words += done * kGroup * step;
    out += done * Level;
    room -= done * Level;
    if (step == 1) return done + TakeGroupsScalar<Level, 1>(words, 1, groups - done, out, room);
    return done + TakeGroupsScalar<Level, 0>(words, step, groups - done, out, room);
}

using PutKernel = std::int64_t (*)(const unsigned char*, std::int64_t, std::uint32_t*,
                                   std::ptrdiff_t, std::int64_t, bool);
using TakeKernel = std::int64_t (*)(const std::uint32_t*, std::ptrdiff_t, std::int64_t,
                                    unsigned char*, std::int64_t);

// Levels 1 to 23, at index level - 1; level 24 has the byte shuffles of its own.
constexpr auto kPutKernels = []<int... L>(std::integer_sequence<int, L...>) {
    return std::array<PutKernel, sizeof...(L)>{&PutAt<L + 1>...};
}
(std::make_integer_sequence<int, 23>{});

constexpr auto kTakeKernels = []<int... L>(std::integer_sequence<int, L...>) {
    return std::array<TakeKernel, sizeof...(L)>{&TakeAt<L + 1>...};
}
(std::make_integer_sequence<int, 23>{});

}  // namespace

std::int64_t PutGroups(int level, const unsigned char* bytes, std::int64_t available,
                       std::uint32_t* words, std::ptrdiff_t step, std::int64_t groups, bool whole) {
    if (level < 1 || level > static_cast<int>(kPutKernels.size()) || groups <= 0) return 0;
    return kPutKernels[level - 1](bytes, available, words, step, groups, whole);
}

std::int64_t TakeGroups(int level, const std::uint32_t* words, std::ptrdiff_t step,
                        std::int64_t groups, unsigned char* out, std::int64_t room) {
    if (level < 1 || level > static_cast<int>(kTakeKernels.size()) || groups <= 0) return 0;
    return kTakeKernels[level - 1](words, step, groups, out, room);
}

}  // namespace zarvik
