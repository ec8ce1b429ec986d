// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zarvik {

// Level 24 moves three payload bytes into each pixel and back, blue byte first. Without a
// byte shuffle instruction that costs several scalar steps per pixel; with SSSE3 four
// pixels take one shuffle. The functions below handle whole groups of four contiguous pixels and
// return how many pixels they did: 0 where the processor has no SSSE3, the rest is left
// to the caller's general path.
//
// ZARVIK_VECTORS=baseline in the environment turns the shuffles off as if the processor had
// no SSSE3 (VectorSupport.h), so that the tests check the general path too on a processor
// that has it.

// Whether the functions below do any pixels here.
bool UsesSsse3();

// Sets the low 24 bits of words[0..count) from `from` (3 bytes a pixel, big-endian), keeping
// the top byte. Reads at most `available` bytes.
std::int64_t PutThreeBytes(const unsigned char* from, std::int64_t available, std::uint32_t* words,
                           std::int64_t count);

// Sets words[0..count) to `top` (the top byte) and the 3 bytes a pixel from `from`,
// big-endian, without reading the words: for filling fresh memory. Reads at most
// `available` bytes.
std::int64_t MakeThreeByteWords(const unsigned char* from, std::int64_t available,
                                std::uint32_t* words, std::int64_t count, std::uint32_t top);

// Writes the low 24 bits of words[0..count) to `out`, 3 bytes a pixel, big-endian. Writes
// up to 4 bytes past the last pixel's.
std::int64_t TakeThreeBytes(const std::uint32_t* words, std::int64_t count, unsigned char* out);

}  // namespace zarvik
