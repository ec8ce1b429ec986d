// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zarvik {

// A pixel carries `level` message bits in its low bits, the first of them in the highest
// place. These two move a byte stream into and out of runs of pixel words directly, with
// no buffer between: a plain path for any level, one chunk at a time, and a fast path for
// each level: tables for levels that divide a byte, whole bytes for levels that are whole
// bytes, and groups of eight pixels (ChunkGroups.h) for the others. The plain paths are
// kept beside the fast ones as their reference: both give the same words and bytes.

// Writes a byte stream into pixels, `level` bits a pixel, most significant first. After
// the end of the bytes come zero bits, which is what a pixel that outlasts the payload
// gets. The other bits of each word stay. The bytes must outlive the cutter.
//
// Given `copy`, the cutter also copies each byte that it starts to take from to the same
// place in `copy`, so that a caller who must keep the bytes elsewhere reads them only
// once. `copy` must have room for all the bytes and must not overlap them.
class ChunkCutter {
  public:
    ChunkCutter(std::string_view bytes, int level, char* copy = nullptr)
        : bytes_(bytes), level_(level), copy_(copy) {}

    // The next `count` chunks into words[0], words[step], ...
    void Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count);
    // The same by the plain path alone.
    void PutPlain(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count);
    // The next `count` chunks as whole words, chunks[i] = chunk i, for a caller that places
    // them itself: nothing to keep, so nothing is read back.
    void Cut(std::uint32_t* chunks, std::int64_t count);
    // At level 1: the next `count` chunks as a bit stream, from bit `at` of `bits` on, most
    // significant first, as the bytes hold them. Bits of `bits` outside the range stay.
    void CutBits(unsigned char* bits, std::int64_t at, std::int64_t count);

    // How many of the bytes are in `copy` so far.
    std::size_t copied() const { return copied_; }
    // Copies the bytes not taken yet as well, so that `copy` holds them all.
    void CopyRest() { CopyUpTo(bytes_.size()); }

  private:
    // `Whole`: each chunk is written as the whole word (Cut), not merged into it (Put).
    // `Plain`: one chunk at a time only.
    template <int FixedStep, bool Whole, bool Plain>
    void PutRun(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count);

    // The ways of filling pixels, fastest first, besides the groups. Each fills as many of the
    // `count` pixels as it can, starting at bit `position` of the bytes, and returns how many.
    template <int FixedStep, bool Whole>
    std::int64_t PutByteParts(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                              std::int64_t position) const;
    template <int FixedStep, bool Whole>
    std::int64_t PutWholeBytes(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                               std::int64_t position) const;
    template <int FixedStep, bool Whole>
    std::int64_t PutFromWindow(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                               std::int64_t position) const;
    template <bool Whole>
    std::int64_t PutNearEnd(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                            std::int64_t position) const;

    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data());
    }
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    // The bits of a pixel word that a chunk leaves alone: none where it is the whole word,
    // which the compiler then neither reads nor masks.
    template <bool Whole>
    std::uint32_t keep() const {
        return Whole ? 0u : ~((1u << level_) - 1);
    }
    void CopyUpTo(std::size_t end);
    // The same, but only as far as the last line of `copy` that `end` completes: the line
    // it ends in is written whole by a later copy, not in two parts.
    void CopyLinesUpTo(std::size_t end);

    // Pixels cut between two copies: few enough that the bytes they take are still in the
    // first-level cache, enough that the copy goes by whole lines. Measured at 128, 512
    // and 2048 on a 48-megapixel picture: 512 was fastest at every level from 8 to 23.
    static constexpr std::int64_t kCopyPiece = 512;
    static constexpr std::size_t kCopyLine = 64;  // bytes, the processor's cache line

    std::string_view bytes_;
    int level_;
    char* copy_;
    std::int64_t position_ = 0;  // in bits
    std::size_t copied_ = 0;
};

// Gathers the low `level` bits of pixels back into bytes. Bits of an unfinished byte wait
// for the next pixels.
class ChunkJoiner {
  public:
    explicit ChunkJoiner(int level) : level_(level) {}

    // Writes the bytes that words[0], words[step], ... (`count` of them) complete to `out`;
    // returns how many. `out` must hold count * level / 8 + 4 bytes.
    std::size_t Take(const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                     unsigned char* out);
    // The same by the plain path alone.
    std::size_t TakePlain(const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                          unsigned char* out);

    // The bits gathered towards the next byte: how many, and their value.
    int pendingBits() const { return bits_; }
    std::uint32_t pendingValue() const {
        return static_cast<std::uint32_t>(pending_ & ((std::uint64_t{1} << bits_) - 1));
    }

  private:
    template <int FixedStep, bool Plain>
    std::size_t TakeRun(const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count,
                        unsigned char* out);

    int level_;
    std::uint64_t pending_ = 0;
    int bits_ = 0;
};

}  // namespace zarvik
