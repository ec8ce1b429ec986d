// SPDX-License-Identifier: GPL-3.0-or-later
// A text framed and cut into the pixels' bits in one pass, without the whole bit string.
#include "PayloadCutter.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "Payload.h"
#include "StreamingCopy.h"

namespace zarvik {
namespace {

// The runs are the head, the middle and the tail, in that order.
constexpr std::size_t kMiddleRun = 1;

constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();

}  // namespace

PayloadCutter::PayloadCutter(std::string_view text, int level, std::string& msg) {
    const std::size_t n = text.size() + kFrameLength;
    // The fewest bytes that fill whole pixels.
    const auto group = static_cast<std::size_t>(std::lcm(8, level) / 8);
    const std::size_t headEnd = (kTextStart + group - 1) / group * group;
    const std::size_t tailStart = (n - 1) / group * group;
    runs_.reserve(3);
    if (tailStart <= headEnd) {
        MakePayload(text, msg);
        runs_.push_back({ChunkCutter(msg, level), kNoEnd});
        return;
    }

    // The middle is left for the middle run's cutter to copy.
    const std::size_t gapFrom = headEnd - kTextStart;
    const std::size_t gapTo = tailStart - kTextStart;
    MakePayloadAround(text, gapFrom, gapTo, msg);
    const std::string_view payload(msg);
    const auto pixels = [&](std::size_t bytes) {
        return static_cast<std::int64_t>(bytes) * 8 / level;
    };
    runs_.push_back({ChunkCutter(payload.substr(0, headEnd), level), pixels(headEnd)});
    runs_.push_back(
        {ChunkCutter(text.substr(gapFrom, gapTo - gapFrom), level, msg.data() + headEnd),
         pixels(gapTo - gapFrom)});
    runs_.push_back({ChunkCutter(payload.substr(tailStart), level), kNoEnd});
}

template <class Take>
void PayloadCutter::Feed(std::int64_t count, Take&& take) {
    for (std::int64_t done = 0; done < count;) {
        Run& run = runs_[current_];
        const std::int64_t n = std::min(count - done, run.pixels - cutInRun_);
        take(run.cutter, done, n);
        done += n;
        cutInRun_ += n;
        if (cutInRun_ == run.pixels) {
            ++current_;
            cutInRun_ = 0;
        }
    }
}

void PayloadCutter::Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
    Feed(count, [&](ChunkCutter& cutter, std::int64_t done, std::int64_t take) {
        cutter.Put(words + done * step, step, take);
    });
}

void PayloadCutter::Cut(std::uint32_t* chunks, std::int64_t count) {
    Feed(count, [&](ChunkCutter& cutter, std::int64_t done, std::int64_t take) {
        cutter.Cut(chunks + done, take);
    });
}

void PayloadCutter::CutBits(unsigned char* bits, std::int64_t count) {
    Feed(count, [&](ChunkCutter& cutter, std::int64_t done, std::int64_t take) {
        cutter.CutBits(bits, done, take);
    });
}

void PayloadCutter::Finish() {
    // The pixels may have run out before the text.
    if (runs_.size() > kMiddleRun) runs_[kMiddleRun].cutter.CopyRest();
    EndStreaming();
}

}  // namespace zarvik
