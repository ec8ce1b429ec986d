// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BitChunks.h"

namespace zarvik {

// Frames `text` into `msg` and cuts the payload into pixels, `level` bits a pixel, in one
// pass over the text.
//
// Applying must leave the whole framed payload in `msg`, and a text can run to hundreds of
// megabytes. Framing it first and cutting it from `msg` afterwards moves those bytes three
// times: the text read, `msg` written, `msg` read back. Here the pixels are cut from the
// text where it lies, and each piece of the text is copied on into `msg` as it is cut.
// At level 24 on a 48-megapixel picture that takes a fifth to a quarter off the whole
// apply (BM_Embed/24 against framing first, then cutting `msg`).
//
// So that the text can be cut on its own, the frame's head and tail are cut from short
// runs of `msg` that end on a pixel boundary: the head run holds the header word, the
// marker and the text's first few bytes; the tail run the text's last few bytes and the
// closing marker. A short text is framed whole and cut from `msg` alone.
class PayloadCutter {
  public:
    // `text` must outlive the cutter and must not lie inside `msg`.
    PayloadCutter(std::string_view text, int level, std::string& msg);
    // `msg` holds the whole payload once the cutter is gone, whatever the pixels took.
    ~PayloadCutter() { Finish(); }
    PayloadCutter(const PayloadCutter&) = delete;
    PayloadCutter& operator=(const PayloadCutter&) = delete;

    // The next `count` chunks into words[0], words[step], ..., then zero bits once the
    // payload has ended, as ChunkCutter does.
    void Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count);
    // The same chunks as whole words, as ChunkCutter::Cut.
    void Cut(std::uint32_t* chunks, std::int64_t count);
    // At level 1: the same chunks packed as bits, as ChunkCutter::CutBits from bit 0 of
    // `bits` on.
    void CutBits(unsigned char* bits, std::int64_t count);

    // Copies into `msg` the part of the text that no pixel has taken.
    void Finish();

  private:
    struct Run {
        ChunkCutter cutter;
        std::int64_t pixels;  // pixels that the run fills exactly; the last run has no end
    };

    // Hands the next `count` chunks to the runs' cutters in turn, as take(cutter, done,
    // n): n chunks of the run's cutter, after `done` of the `count`.
    template <class Take>
    void Feed(std::int64_t count, Take&& take);

    std::vector<Run> runs_;
    std::size_t current_ = 0;
    std::int64_t cutInRun_ = 0;  // pixels cut from the current run so far
};

}  // namespace zarvik
