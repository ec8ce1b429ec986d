#include "PayloadCutter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "Payload.h"

namespace zarvik {
namespace {

// The header word and the opening marker.
constexpr std::size_t kHead = kHeaderWord.size() + 1;

// The runs are the head, the middle and the tail, in that order.
constexpr std::size_t kMiddleRun = 1;

constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();

}  // namespace

PayloadCutter::PayloadCutter(std::string_view text, int level, std::string& msg) : msg_(msg) {
    const std::size_t n = text.size() + kFrameLength;
    // The fewest bytes that fill whole pixels.
    const auto group = static_cast<std::size_t>(std::lcm(8, level) / 8);
    const std::size_t headEnd = (kHead + group - 1) / group * group;
    const std::size_t tailStart = (n - 1) / group * group;
    runs_.reserve(3);
    if (tailStart <= headEnd) {
        MakePayload(text, msg);
        runs_.push_back({ChunkCutter(msg, level), kNoEnd});
        return;
    }

    middle_ = text.substr(headEnd - kHead, tailStart - headEnd);
    middleAt_ = headEnd;
    // An earlier payload is not worth keeping: cleared, growing copies none of it. The
    // middle is left for Put and Finish to fill. The room handed to the operation may be
    // more than was asked for (libstdc++ 12 passes the capacity it allocated), so the
    // payload's own length is what it returns.
    msg.clear();
    msg.resize_and_overwrite(n, [&](char* p, std::size_t) {
        std::memcpy(p, kHeaderWord.data(), kHeaderWord.size());
        p[kHeaderWord.size()] = kMarker;
        std::memcpy(p + kHead, text.data(), headEnd - kHead);
        std::memcpy(p + tailStart, text.data() + (tailStart - kHead), n - 1 - tailStart);
        p[n - 1] = kMarker;
        return n;
    });
    const std::string_view payload(msg);
    const auto pixels = [&](std::size_t bytes) {
        return static_cast<std::int64_t>(bytes) * 8 / level;
    };
    runs_.push_back({ChunkCutter(payload.substr(0, headEnd), level), pixels(headEnd)});
    runs_.push_back({ChunkCutter(middle_, level, msg.data() + headEnd), pixels(middle_.size())});
    runs_.push_back({ChunkCutter(payload.substr(tailStart), level), kNoEnd});
}

void PayloadCutter::Put(std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
    while (count > 0) {
        Run& run = runs_[current_];
        const std::int64_t take = std::min(count, run.pixels - cutInRun_);
        run.cutter.Put(words, step, take);
        words += take * step;
        count -= take;
        cutInRun_ += take;
        if (cutInRun_ == run.pixels) {
            ++current_;
            cutInRun_ = 0;
        }
    }
}

void PayloadCutter::Finish() {
    if (finished_ || runs_.size() <= kMiddleRun) return;
    finished_ = true;
    // The pixels may have run out before the text.
    const ChunkCutter& middle = runs_[kMiddleRun].cutter;
    std::memcpy(msg_.data() + middleAt_ + middle.copied(), middle_.data() + middle.copied(),
                middle_.size() - middle.copied());
}

}  // namespace zarvik
