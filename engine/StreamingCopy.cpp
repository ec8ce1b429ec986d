// SPDX-License-Identifier: GPL-3.0-or-later
// A copy whose stores bypass the cache, a whole line at a time.
#include "StreamingCopy.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

namespace zarvik {

void StreamingCopy(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
#if defined(__x86_64__) || defined(__i386__)
    constexpr std::size_t kLine = 64;
    const std::size_t head = (kLine - reinterpret_cast<std::uintptr_t>(out) % kLine) % kLine;
    if (bytes >= head + kLine) {
        std::memcpy(out, in, head);
        out += head;
        in += head;
        bytes -= head;
        for (; bytes >= kLine; bytes -= kLine, in += kLine, out += kLine) {
            const auto* source = reinterpret_cast<const __m128i*>(in);
            auto* target = reinterpret_cast<__m128i*>(out);
            const __m128i a = _mm_loadu_si128(source);
            const __m128i b = _mm_loadu_si128(source + 1);
            const __m128i c = _mm_loadu_si128(source + 2);
            const __m128i d = _mm_loadu_si128(source + 3);
            _mm_stream_si128(target, a);
            _mm_stream_si128(target + 1, b);
            _mm_stream_si128(target + 2, c);
            _mm_stream_si128(target + 3, d);
        }
    }
#endif
    std::memcpy(out, in, bytes);
}

void EndStreaming() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_sfence();
#endif
}

}  // namespace zarvik
