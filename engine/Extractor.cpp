#include "Extractor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "BitChunks.h"
#include "BitString.h"
#include "Payload.h"
#include "PixelWalk.h"

namespace zarvik {
namespace {

constexpr std::int64_t kLargestBlock = 1 << 14;

enum class Verdict { GoOn, GiveUp, Complete };

// Runs decoded characters through the frame: header word, marker, text, marker. Returns
// the verdict and, through `used`, how many characters it took (all, unless it stopped).
Verdict Consume(EngineState& state, const unsigned char* chars, std::size_t count, bool showAll,
                std::size_t& used) {
    const char* text = reinterpret_cast<const char*>(chars);
    used = count;
    if (showAll) {
        state.msg.append(text, count);
        return Verdict::GoOn;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (state.STARTEDYET) {
            // Inside the message only the closing marker matters: take the text up to it
            // in one piece.
            const void* marker = std::memchr(text + i, kMarker, count - i);
            if (marker == nullptr) {
                state.msg.append(text + i, count - i);
                return Verdict::GoOn;
            }
            const auto at = static_cast<std::size_t>(static_cast<const char*>(marker) - text);
            state.msg.append(text + i, at - i);
            state.completedmsg = true;
            used = at + 1;
            return Verdict::Complete;
        }
        const char ch = text[i];
        if (ch == kMarker) {
            if (state.headertext != kHeaderWord) {
                used = i + 1;
                return Verdict::GiveUp;
            }
            state.STARTEDYET = true;
        } else {
            state.headertext.push_back(ch);
            // An eighth character can never match: the header word has seven.
            if (!kHeaderWord.starts_with(state.headertext)) {
                used = i + 1;
                return Verdict::GiveUp;
            }
        }
    }
    return Verdict::GoOn;
}

// Reads one level's walk. Returns false when the search must stop at once (a complete
// message).
bool ReadLevel(const Raster& raster, const StepSequence& steps, EngineState& state, int level,
               bool showAll, ProgressMeter& meter) {
    state.msg.clear();
    state.curintext = 1;
    state.curbin.clear();
    state.STARTEDYET = false;
    state.headertext.clear();
    state.x = 0;
    state.y = 0;

    const std::int64_t W = raster.width();
    std::vector<unsigned char> chars(kLargestBlock * kMaxLevel / 8 + 4);
    ChunkJoiner joiner(level);
    PixelWalker walker(raster, steps);
    if (!raster.empty()) meter.Report(0);

    // Most levels end at their first character, so the first block holds just enough
    // pixels for a few characters and later ones grow.
    std::int64_t block = std::max<std::int64_t>(1, 64 / level);
    std::int64_t bitsBefore = 0;  // bits gathered in earlier blocks
    for (;;) {
        const PixelWalker blockStart = walker;
        std::size_t made = 0;
        const std::int64_t got = walker.Advance(
            block, [&](const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
                made += joiner.Take(words, step, count, chars.data() + made);
            });
        const std::int64_t charsBefore = bitsBefore / 8;
        std::size_t used = 0;
        const Verdict verdict = Consume(state, chars.data(), made, showAll, used);
        if (verdict != Verdict::GoOn) {
            // The walk stops on the pixel whose bits completed the deciding character.
            const std::int64_t bitsNeeded = 8 * (charsBefore + static_cast<std::int64_t>(used));
            const std::int64_t pixels = (bitsNeeded - bitsBefore + level - 1) / level;
            PixelWalker replay = blockStart;
            replay.Advance(pixels, [](std::uint32_t*, std::ptrdiff_t, std::int64_t) {});
            state.x = replay.lastX();
            state.y = replay.lastY();
            state.curintext = verdict == Verdict::GiveUp ? -1 : 1;
            meter.Report(state.x + W * state.y);
            return verdict != Verdict::Complete;
        }
        bitsBefore += got * level;
        if (got > 0) {
            const std::int64_t passed = walker.lastX() + W * walker.lastY();
            if (meter.Due(passed)) meter.Report(passed);
        }
        if (got < block) break;
        block = std::min(block * 2, kLargestBlock);
    }

    // The walk ran off the picture with part of a character gathered.
    state.x = walker.x();
    state.y = walker.y();
    state.curintext = joiner.pendingBits() + 1;
    if (joiner.pendingBits() > 0)
        state.curbin =
            GetBinary(joiner.pendingBits(), static_cast<std::int32_t>(joiner.pendingValue()));
    return true;
}

}  // namespace

ReadReport Extract(const Raster& raster, const StepSequence& steps, EngineState& state,
                   ReadHost& host, ProgressSink* progress) {
    state.completedmsg = false;
    ProgressMeter meter(progress, std::int64_t{raster.width()} * raster.height());
    for (int tried = kMinLevel; tried <= kMaxLevel; ++tried) {
        host.SetLevel(tried);
        host.PumpEvents();
        const int level = host.Level();
        if (level < kMinLevel || level > kMaxLevel)
            throw std::invalid_argument("the interference level must lie from 1 to 24");
        if (!ReadLevel(raster, steps, state, level, host.ShowAll(), meter)) break;
        if (!state.msg.empty()) break;
    }

    ReadReport report;
    report.level = host.Level();
    if (state.msg.empty()) {
        report.end = ReadEnd::NoneFound;
        report.messageBox = "No message found!";
    } else if (!state.completedmsg) {
        report.end = ReadEnd::Incomplete;
        report.messageBox = "Incomplete message found.";
    } else {
        report.end = ReadEnd::Found;
    }
    return report;
}

}  // namespace zarvik
