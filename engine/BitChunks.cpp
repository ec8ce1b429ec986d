// SPDX-License-Identifier: GPL-3.0-or-later
// Byte streams cut into pixels' low bits and joined back, with a fast path for every level.
#include "BitChunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "ChunkGroups.h"
#include "StreamingCopy.h"
#include "ThreeByteShuffle.h"

namespace zarvik {
namespace {

// For a level that divides 8: the chunks of each byte value, 8 / level of them.
template <int Level>
constexpr auto MakeSpreadTable() {
    constexpr int kPerByte = 8 / Level;
    std::array<std::array<std::uint32_t, kPerByte>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int k = 0; k < kPerByte; ++k)
            table[byte][k] =
                (static_cast<std::uint32_t>(byte) >> (8 - Level * (k + 1))) & ((1u << Level) - 1);
    return table;
}

constexpr auto kSpread1 = MakeSpreadTable<1>();
constexpr auto kSpread2 = MakeSpreadTable<2>();
constexpr auto kSpread4 = MakeSpreadTable<4>();

template <int Level>
constexpr const auto& SpreadTable() {
    if constexpr (Level == 1)
        return kSpread1;
    else if constexpr (Level == 2)
        return kSpread2;
    else
        return kSpread4;
}

// Four pixel words as one value: GCC and Clang give it a vector register wherever the
// processor has one.
using FourWords = std::uint32_t __attribute__((vector_size(16)));

// `Whole` as for ChunkCutter::PutRun: nothing of the words is then kept.
template <int Level, int FixedStep, bool Whole>
void Spread(const unsigned char* bytes, std::int64_t count, std::uint32_t* words,
            std::ptrdiff_t runtimeStep) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    constexpr std::uint32_t keep = Whole ? 0u : ~((1u << Level) - 1);
    constexpr int kPerByte = 8 / Level;
    const auto& table = SpreadTable<Level>();
    for (std::int64_t b = 0; b < count; ++b) {
        const auto& chunks = table[bytes[b]];
        std::uint32_t* w = words + b * kPerByte * step;
        if constexpr (FixedStep == 1 && kPerByte % 4 == 0) {
            // Written out: for lack of proof that the words and the table never overlap,
            // the compiler would go one word at a time.
            for (int k = 0; k < kPerByte; k += 4) {
                FourWords pixels;
                FourWords add;
                std::memcpy(&pixels, w + k, sizeof pixels);
                std::memcpy(&add, chunks.data() + k, sizeof add);
                pixels = (pixels & keep) | add;
                std::memcpy(w + k, &pixels, sizeof pixels);
            }
        } else {
            for (int k = 0; k < kPerByte; ++k) w[k * step] = (w[k * step] & keep) | chunks[k];
        }
    }
}

template <int Level, int FixedStep>
void Gather(const std::uint32_t* words, std::ptrdiff_t runtimeStep, std::int64_t bytes,
            unsigned char* out) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    constexpr int kPerByte = 8 / Level;
    constexpr std::uint32_t kLow = (1u << Level) - 1;
    for (std::int64_t b = 0; b < bytes; ++b) {
        const std::uint32_t* w = words + b * kPerByte * step;
        std::uint32_t value = 0;
        for (int k = 0; k < kPerByte; ++k) value = (value << Level) | (w[k * step] & kLow);
        out[b] = static_cast<unsigned char>(value);
    }
}

// Whether groups of eight pixels (ChunkGroups.h) are the cutter's fast path at `level`:
// every level but those whose bytes split into whole chunks or chunks into whole bytes, and
// 4 and 16 too, which the group kernels do faster than the general code for those.
bool CutsInGroups(int level) {
    return level == 4 || level == 16 || (8 % level != 0 && level % 8 != 0);
}

// The same for the joiner, whose byte-part path does level 4 as fast.
bool JoinsInGroups(int level) { return level == 16 || (8 % level != 0 && level % 8 != 0); }

// How many pixels from bit `position` on until a chunk starts on a byte boundary.
std::int64_t PixelsToByte(std::int64_t position, int level) {
    for (int n = 0; n < 8; ++n)
        if (((position + std::int64_t{n} * level) & 7) == 0) return n;
    return 0;  // not reached: a position is a whole number of chunks
}

}  // namespace

void ChunkCutter::Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
    // A constant step lets the compiler turn the contiguous case into vector code.
    if (step == 1)
        PutRun<1, false, false>(words, step, count);
    else
        PutRun<0, false, false>(words, step, count);
}

void ChunkCutter::PutPlain(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
    PutRun<0, false, true>(words, step, count);
}

void ChunkCutter::Cut(std::uint32_t* chunks, std::int64_t count) {
    PutRun<1, true, false>(chunks, 1, count);
}

void ChunkCutter::CutBits(unsigned char* bits, std::int64_t at, std::int64_t count) {
    if (level_ != 1) throw std::logic_error("chunks are packed as bits at level 1 only");
    std::int64_t position = position_;
    std::int64_t i = 0;
    // One bit: zero after the end of the bytes.
    const auto copyBit = [&] {
        const bool one =
            position < size() * 8 && ((data()[position >> 3] << (position & 7)) & 0x80) != 0;
        const std::int64_t to = at + i;
        const auto mask = static_cast<unsigned char>(0x80u >> (to & 7));
        bits[to >> 3] =
            static_cast<unsigned char>(one ? bits[to >> 3] | mask : bits[to >> 3] & ~mask);
    };
    // One bit at a time until the output is on a byte boundary.
    for (; i < count && ((at + i) & 7) != 0; ++i, ++position) copyBit();
    // Then whole bytes: copied where the input is on a boundary too, else each made of two
    // neighbours while two remain. Locals: `bits` could alias the members.
    const std::int64_t left = std::max<std::int64_t>(size() - (position >> 3), 0);
    const unsigned char* from = data() + (size() - left);
    unsigned char* to = bits + ((at + i) >> 3);
    std::int64_t whole = std::min((count - i) / 8, left);
    if ((position & 7) == 0) {
        std::memcpy(to, from, static_cast<std::size_t>(whole));
    } else {
        whole = std::min(whole, left - 1);
        const int shift = static_cast<int>(position & 7);
        for (std::int64_t k = 0; k < whole; ++k)
            to[k] = static_cast<unsigned char>((from[k] << shift) | (from[k + 1] >> (8 - shift)));
    }
    if (whole > 0) {
        i += 8 * whole;
        position += 8 * whole;
    }
    for (; i < count; ++i, ++position) copyBit();
    position_ = position;
    if (copy_ != nullptr)
        CopyUpTo(static_cast<std::size_t>(std::min((position_ + 7) >> 3, size())));
}

template <int FixedStep, bool Whole, bool Plain>
void ChunkCutter::PutRun(std::uint32_t* words, std::ptrdiff_t runtimeStep, std::int64_t count) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    // A local position stays in a register: `words` could alias a member.
    std::int64_t position = position_;
    const auto advance = [&](std::int64_t done) {
        words += done * step;
        count -= done;
        position += done * level_;
    };
    if (!Plain && CutsInGroups(level_)) {
        // The chunks before a byte boundary one at a time, then whole groups from it.
        advance(PutFromWindow<FixedStep, Whole>(
            words, step, std::min(count, PixelsToByte(position, level_)), position));
    }
    // The level's fast path, from a byte boundary, on up to `n` of the pixels.
    const auto fast = [&](std::int64_t n) -> std::int64_t {
        if (CutsInGroups(level_)) {
            const std::int64_t at = position >> 3;
            return 8 * PutGroups(level_, data() + at, std::max<std::int64_t>(size() - at, 0), words,
                                 step, n / 8, Whole);
        }
        if (8 % level_ == 0) return PutByteParts<FixedStep, Whole>(words, step, n, position);
        if (level_ % 8 == 0) return PutWholeBytes<FixedStep, Whole>(words, step, n, position);
        return 0;
    };
    if (!Plain && (position & 7) == 0) {
        if (copy_ == nullptr) {
            advance(fast(count));
        } else {
            // A piece at a time, each piece's bytes copied while they are still in the
            // first-level cache: read once from memory, for the pixels and the copy alike.
            for (;;) {
                const std::int64_t asked = std::min(count, kCopyPiece);
                const std::int64_t done = fast(asked);
                advance(done);
                CopyLinesUpTo(static_cast<std::size_t>(position >> 3));
                if (done < asked || count == 0) break;
            }
        }
    }
    advance(PutFromWindow<FixedStep, Whole>(words, step, count, position));
    advance(PutNearEnd<Whole>(words, step, count, position));
    position_ = position;
    if (copy_ != nullptr)
        CopyUpTo(static_cast<std::size_t>(std::min((position_ + 7) >> 3, size())));
}

// A level that divides 8, from a byte boundary: each byte fills 8 / level pixels whole.
template <int FixedStep, bool Whole>
std::int64_t ChunkCutter::PutByteParts(std::uint32_t* words, std::ptrdiff_t step,
                                       std::int64_t count, std::int64_t position) const {
    const int perByte = 8 / level_;
    const unsigned char* from = data() + (position >> 3);
    const std::int64_t bytes = std::min<std::int64_t>(
        count / perByte, std::max<std::int64_t>(size() - (position >> 3), 0));
    const std::uint32_t kept = keep<Whole>();
    switch (level_) {
        case 1:
            Spread<1, FixedStep, Whole>(from, bytes, words, step);
            break;
        case 2:
            Spread<2, FixedStep, Whole>(from, bytes, words, step);
            break;
        case 4:
            Spread<4, FixedStep, Whole>(from, bytes, words, step);
            break;
        default:
            for (std::int64_t b = 0; b < bytes; ++b)
                words[b * step] = (words[b * step] & kept) | from[b];
    }
    return bytes * perByte;
}

// Whole bytes per pixel, from a byte boundary: read four big-endian bytes and keep the
// leading ones, wherever four remain.
template <int FixedStep, bool Whole>
std::int64_t ChunkCutter::PutWholeBytes(std::uint32_t* words, std::ptrdiff_t step,
                                        std::int64_t count, std::int64_t position) const {
    const int shift = 32 - level_;
    const std::int64_t width = level_ / 8;
    const auto at = static_cast<std::size_t>(position >> 3);
    const std::int64_t room = size() - static_cast<std::int64_t>(at) - 4;
    const std::int64_t n = std::min(count, room < 0 ? 0 : room / width + 1);
    const unsigned char* from = data() + at;
    const std::uint32_t kept = keep<Whole>();
    std::int64_t i = 0;
    // The three-byte path keeps each word's top byte, which a whole chunk clears.
    if (FixedStep == 1 && level_ == 24 && !Whole)
        i = PutThreeBytes(from, size() - static_cast<std::int64_t>(at), words, n);
    for (; i < n; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, from + i * width, sizeof word);
        words[i * step] = (words[i * step] & kept) | (__builtin_bswap32(word) >> shift);
    }
    return n;
}

// Any level from any bit: a 64-bit window, wherever eight bytes remain.
template <int FixedStep, bool Whole>
std::int64_t ChunkCutter::PutFromWindow(std::uint32_t* words, std::ptrdiff_t runtimeStep,
                                        std::int64_t count, std::int64_t position) const {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    const unsigned char* bytes = data();
    const std::int64_t end = size();
    const int level = level_;
    const std::uint32_t kept = keep<Whole>();
    std::int64_t i = 0;
    for (; i < count && (position >> 3) + 8 <= end; ++i, position += level) {
        std::uint64_t window = 0;
        std::memcpy(&window, bytes + (position >> 3), sizeof window);
        window = __builtin_bswap64(window) << (position & 7);
        words[i * step] =
            (words[i * step] & kept) | static_cast<std::uint32_t>(window >> (64 - level));
    }
    return i;
}

// The last few bytes, then zero bits: one chunk at a time, reading no byte past the end.
template <bool Whole>
std::int64_t ChunkCutter::PutNearEnd(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                                     std::int64_t position) const {
    const std::uint32_t kept = keep<Whole>();
    for (std::int64_t i = 0; i < count; ++i, position += level_) {
        // Up to 24 bits from any bit position: at most four bytes are involved.
        const auto first = static_cast<std::size_t>(position >> 3);
        std::uint64_t window = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            const std::size_t at = first + k;
            window =
                (window << 8) | (at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0u);
        }
        const int skip = static_cast<int>(position & 7);
        const auto chunk =
            static_cast<std::uint32_t>((window >> (40 - skip - level_)) & ((1u << level_) - 1));
        words[i * step] = (words[i * step] & kept) | chunk;
    }
    return count;
}

void ChunkCutter::CopyLinesUpTo(std::size_t end) {
    if (copy_ == nullptr) return;
    const auto target = reinterpret_cast<std::uintptr_t>(copy_);
    const std::uintptr_t lineEnd = (target + end) & ~std::uintptr_t{kCopyLine - 1};
    if (lineEnd > target + copied_) CopyUpTo(lineEnd - target);
}

void ChunkCutter::CopyUpTo(std::size_t end) {
    if (copy_ == nullptr || end <= copied_) return;
    StreamingCopy(copy_ + copied_, bytes_.data() + copied_, end - copied_);
    copied_ = end;
}

std::size_t ChunkJoiner::Take(const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                              unsigned char* out) {
    if (step == 1) return TakeRun<1, false>(words, step, count, out);
    return TakeRun<0, false>(words, step, count, out);
}

std::size_t ChunkJoiner::TakePlain(const std::uint32_t* words, std::ptrdiff_t step,
                                   std::int64_t count, unsigned char* out) {
    return TakeRun<0, true>(words, step, count, out);
}

template <int FixedStep, bool Plain>
std::size_t ChunkJoiner::TakeRun(const std::uint32_t* words, std::ptrdiff_t runtimeStep,
                                 std::int64_t count, unsigned char* out) {
    const std::ptrdiff_t step = FixedStep != 0 ? FixedStep : runtimeStep;
    const std::uint32_t low = (1u << level_) - 1;
    std::size_t made = 0;
    // One chunk at a time: the bits join those gathered, and each byte they complete goes.
    const auto joinOne = [&](std::uint32_t word) {
        pending_ = (pending_ << level_) | (word & low);
        bits_ += level_;
        while (bits_ >= 8) {
            bits_ -= 8;
            out[made++] = static_cast<unsigned char>(pending_ >> bits_);
        }
    };
    if (Plain) {
        // The plain path alone.
    } else if (JoinsInGroups(level_)) {
        // One at a time until the bits gathered are whole bytes, then whole groups.
        const std::int64_t room = count * level_ / 8 + 4;
        for (; bits_ != 0 && count > 0; --count, words += step) joinOne(*words);
        if (bits_ == 0) {
            const std::int64_t groups = TakeGroups(level_, words, step, count / 8, out + made,
                                                   room - static_cast<std::int64_t>(made));
            made += static_cast<std::size_t>(groups * level_);
            words += groups * 8 * step;
            count -= groups * 8;
        }
    } else if (bits_ == 0 && 8 % level_ == 0) {
        const int perByte = 8 / level_;
        const std::int64_t bytes = count / perByte;
        switch (level_) {
            case 1:
                Gather<1, FixedStep>(words, step, bytes, out);
                break;
            case 2:
                Gather<2, FixedStep>(words, step, bytes, out);
                break;
            case 4:
                Gather<4, FixedStep>(words, step, bytes, out);
                break;
            default:
                Gather<8, FixedStep>(words, step, bytes, out);
        }
        made = static_cast<std::size_t>(bytes);
        words += bytes * perByte * step;
        count -= bytes * perByte;
    } else if (bits_ == 0 && level_ % 8 == 0) {
        // Whole bytes per pixel: store each big-endian; the spare fourth byte is
        // overwritten by the next, and `out` has room for the last one's.
        const auto width = static_cast<std::size_t>(level_ / 8);
        const int shift = 32 - level_;
        std::int64_t i = 0;
        if (FixedStep == 1 && level_ == 24) {
            i = TakeThreeBytes(words, count, out);
            made = static_cast<std::size_t>(i) * 3;
        }
        for (; i < count; ++i) {
            const std::uint32_t word = __builtin_bswap32((words[i * step] & low) << shift);
            std::memcpy(out + made, &word, sizeof word);
            made += width;
        }
        return made;
    }
    for (; count > 0; --count, words += step) joinOne(*words);
    return made;
}

}  // namespace zarvik
