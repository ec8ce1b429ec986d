// SPDX-License-Identifier: GPL-3.0-or-later
// Level 24's three bytes a pixel moved in and out of pixel words by byte shuffles.
#include "ThreeByteShuffle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "VectorSupport.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZARVIK_HAVE_X86 1
#endif

namespace zarvik {

#ifdef ZARVIK_HAVE_X86
namespace {

bool HasSsse3() { return UsableVectors() >= Vectors::Sse; }

constexpr std::uint32_t kTopByte = 0xFF000000u;

// Four pixels from the first 12 of 16 bytes.
__attribute__((target("ssse3"))) inline void PutFour(__m128i bytes, std::uint32_t* words) {
    // Pixel j's word, low byte first: bytes 3j+2, 3j+1, 3j of the payload, then nothing.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(kTopByte));
    auto* target = reinterpret_cast<__m128i*>(words);
    const __m128i pixels = _mm_loadu_si128(target);
    _mm_storeu_si128(target,
                     _mm_or_si128(_mm_and_si128(pixels, keep), _mm_shuffle_epi8(bytes, order)));
}

__attribute__((target("ssse3"))) std::int64_t PutSsse3(const unsigned char* from,
                                                       std::int64_t available, std::uint32_t* words,
                                                       std::int64_t count) {
    std::int64_t done = 0;
    // Each group reads 16 bytes for its 12.
    for (; done + 4 <= count && done * 3 + 16 <= available; done += 4)
        PutFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done * 3)), words + done);
    return done;
}

__attribute__((target("ssse3"))) std::int64_t MakeSsse3(const unsigned char* from,
                                                        std::int64_t available,
                                                        std::uint32_t* words, std::int64_t count,
                                                        std::uint32_t top) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i topBytes = _mm_set1_epi32(static_cast<int>(top & kTopByte));
    std::int64_t done = 0;
    // Each group reads 16 bytes for its 12.
    for (; done + 4 <= count && done * 3 + 16 <= available; done += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + done),
                         _mm_or_si128(topBytes, _mm_shuffle_epi8(bytes, order)));
    }
    return done;
}

__attribute__((target("ssse3"))) std::int64_t TakeSsse3(const std::uint32_t* words,
                                                        std::int64_t count, unsigned char* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::int64_t done = 0;
    for (; done + 4 <= count; done += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * 3),
                         _mm_shuffle_epi8(pixels, order));
    }
    return done;
}

}  // namespace

bool UsesSsse3() { return HasSsse3(); }

std::int64_t PutThreeBytes(const unsigned char* from, std::int64_t available, std::uint32_t* words,
                           std::int64_t count) {
    return HasSsse3() ? PutSsse3(from, available, words, count) : 0;
}

std::int64_t MakeThreeByteWords(const unsigned char* from, std::int64_t available,
                                std::uint32_t* words, std::int64_t count, std::uint32_t top) {
    return HasSsse3() ? MakeSsse3(from, available, words, count, top) : 0;
}

std::int64_t TakeThreeBytes(const std::uint32_t* words, std::int64_t count, unsigned char* out) {
    return HasSsse3() ? TakeSsse3(words, count, out) : 0;
}

#else

bool UsesSsse3() { return false; }

std::int64_t PutThreeBytes(const unsigned char*, std::int64_t, std::uint32_t*, std::int64_t) {
    return 0;
}

std::int64_t MakeThreeByteWords(const unsigned char*, std::int64_t, std::uint32_t*, std::int64_t,
                                std::uint32_t) {
    return 0;
}

std::int64_t TakeThreeBytes(const std::uint32_t*, std::int64_t, unsigned char*) { return 0; }

#endif

}  // namespace zarvik
