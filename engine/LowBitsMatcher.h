// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "PayloadCutter.h"
#include "RandomBits.h"

namespace zarvik {

// Turns replacement into matching. Replacement overwrites the low bits of a visited pixel,
// which pulls every value towards its neighbour across the lowest bit, and that pull is
// what standard detectors measure. Matching takes instead the nearest value whose low bits
// carry the same chunk: the reader, which looks at the low bits only, reads the same.
//
// The level's bits cover whole channels and part of one more. Whole channels have no
// choice; the partly covered one may move by 2^b (b its covered bits) either way to come
// nearer its old value, staying within 0 to 255. Where both ways are equally near (a tie),
// a coin decides, so that no direction betrays the message.
//
// The matcher has the cutter write each piece's chunks into a buffer of its own, then
// writes each pixel once: its low bits replaced, and the partly covered channel moved.
// Coin tosses come from the random source in blocks, and each tie takes the next one in
// walk order; other pixels take none, which halves what the generator makes at level 1 and
// leaves little for it to make at higher levels. A block's coins that a piece might not
// find enough of are left unused, so the same source gives the same picture.
class LowBitsMatcher {
  public:
    // Whether matching can differ from replacement at `level`: not where the level's bits
    // fill whole channels (8, 16, 24).
    static bool HasFreedom(int level) { return level % 8 != 0; }

    // `level` must have freedom; `random` must outlive the matcher.
    LowBitsMatcher(int level, RandomBits& random);

    // Writes the cutter's next `count` chunks, matched, into the run's `count` words. The
    // cutter writes them into buffers of the matcher's own, a piece at a time.
    void Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count, PayloadCutter& cutter);

  private:
    // Small enough that the piece is still in the first-level cache when it is matched.
    static constexpr std::int64_t kPiece = 1024;
    // Coins fetched at once: one call to the generator per 64 Ki ties.
    static constexpr std::int64_t kBufferBits = 1 << 16;

    // Level 1: chunks cut as bits into bits_, not as words into chunks_.
    bool Packed() const { return shift_ == 0 && full_ == 2; }
    void Refill();
    // Matches the piece; returns how many coins it took.
    std::int64_t Match(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) const;
    // The same from packed chunks (level 1).
    std::int64_t MatchPacked(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) const;

    RandomBits& random_;
    int shift_;           // where the partly covered channel starts in the word
    int full_;            // 2^b: the move that keeps the channel's covered bits
    std::uint32_t keep_;  // the bits of a word that replacement leaves
    std::array<std::uint32_t, kPiece> chunks_{};
    std::array<unsigned char, kPiece / 8> bits_{};
    // The spare bytes let a step read four bytes wherever its coins start.
    std::array<unsigned char, kBufferBits / 8 + 4> coins_{};
    std::int64_t nextCoin_ = kBufferBits;  // in bits
};

}  // namespace zarvik
