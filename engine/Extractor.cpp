// SPDX-License-Identifier: GPL-3.0-or-later
// READ MESSAGE's work: each level read along the walk until a message is found.
#include "Extractor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "BitChunks.h"
#include "BitString.h"
#include "Payload.h"
#include "PixelWalk.h"
#include "StreamingCopy.h"

namespace zarvik {
namespace {

constexpr std::int64_t kLargestBlock = 1 << 14;
// Bits decoded in one go: a few kilobytes, so that the characters are still in the
// first-level cache when they are searched and kept.
constexpr std::int64_t kSliceBits = std::int64_t{3} * 8192;

enum class Verdict { GoOn, GiveUp, Complete };

// Ends the message at the first closing marker in msg[from...], if there is one. Returns
// the verdict and, through `used`, how many of those characters it took.
Verdict EndAtMarker(EngineState& state, std::size_t from, std::size_t& used) {
    std::string& msg = state.msg;
    const std::size_t at = msg.find(kMarker, from);
    if (at == std::string::npos) {
        used = msg.size() - from;
        return Verdict::GoOn;
    }
    used = at + 1 - from;
    msg.resize(at);
    state.completedmsg = true;
    return Verdict::Complete;
}

// Runs decoded characters through the frame: header word, marker, text, marker. Returns
// the verdict and, through `used`, how many characters it took (all, unless it stopped).
Verdict Consume(EngineState& state, const unsigned char* chars, std::size_t count,
                std::size_t& used) {
    const char* text = reinterpret_cast<const char*>(chars);
    used = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (state.STARTEDYET) {
            // Inside the message only the closing marker matters: take the rest in one piece.
            const std::size_t from = state.msg.size();
            state.msg.append(text + i, count - i);
            const Verdict verdict = EndAtMarker(state, from, used);
            used += i;
            return verdict;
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

// Once every further character is text, they are decoded into `chars` (a few kilobytes,
// still in the first-level cache when they are searched) and appended to `msg` by
// streaming stores: nothing reads them soon, and ordinary stores would first read in each
// line of `msg` that they then overwrite.
Verdict TakeText(EngineState& state, ChunkJoiner& joiner, const std::uint32_t* words,
                 std::ptrdiff_t step, std::int64_t count, bool showAll, unsigned char* chars,
                 std::size_t& used) {
    const std::size_t made = joiner.Take(words, step, count, chars);
    std::size_t kept = made;
    Verdict verdict = Verdict::GoOn;
    if (!showAll) {
        const void* marker = std::memchr(chars, kMarker, made);
        if (marker != nullptr) {
            kept = static_cast<std::size_t>(static_cast<const unsigned char*>(marker) - chars);
            state.completedmsg = true;
            verdict = Verdict::Complete;
        }
    }
    used = verdict == Verdict::Complete ? kept + 1 : made;
    std::string& msg = state.msg;
    const std::size_t from = msg.size();
    // The operation may be handed more room than asked for: the length is its own.
    msg.resize_and_overwrite(from + kept, [&](char* p, std::size_t) {
        StreamingCopy(p + from, chars, kept);
        return from + kept;
    });
    return verdict;
}

// Reads one level's walk. Returns false when the search must stop at once (a complete
// message).
bool ReadLevel(const WalkedRows& rows, const StepSequence& steps, EngineState& state, int level,
               bool showAll, ProgressMeter& meter) {
    state.msg.clear();
    state.curintext = 1;
    state.curbin.clear();
    state.STARTEDYET = false;
    state.headertext.clear();
    state.x = 0;
    state.y = 0;

    const std::int64_t W = rows.width();
    const std::int64_t slice = kSliceBits / level;
    std::vector<unsigned char> chars(kSliceBits / 8 + 4);
    ChunkJoiner joiner(level);
    // Decodes a slice at a time until a verdict; `used` counts the block's characters that
    // went through the frame.
    Verdict verdict = Verdict::GoOn;
    std::size_t used = 0;
    const auto take = [&](const std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
        for (std::int64_t i = 0; i < count && verdict == Verdict::GoOn; i += slice) {
            const std::int64_t pixels = std::min(slice, count - i);
            std::size_t took = 0;
            if (showAll || state.STARTEDYET) {
                verdict = TakeText(state, joiner, words + i * step, step, pixels, showAll,
                                   chars.data(), took);
            } else {
                const std::size_t made = joiner.Take(words + i * step, step, pixels, chars.data());
                verdict = Consume(state, chars.data(), made, took);
            }
            used += took;
        }
    };
    PixelWalker walker(rows, steps);
    if (!rows.empty()) meter.Report(0);

    // Most levels end at their first character, so the first block holds just enough
    // pixels for a few characters and later ones grow.
    std::int64_t block = std::max<std::int64_t>(1, 64 / level);
    std::int64_t bitsBefore = 0;  // bits gathered in earlier blocks
    for (;;) {
        const PixelWalker blockStart = walker;
        used = 0;
        const std::int64_t got = walker.Advance(block, take);
        const std::int64_t charsBefore = bitsBefore / 8;
        if (verdict != Verdict::GoOn) {
            // The walk stops on the pixel whose bits completed the deciding character.
            const std::int64_t bitsNeeded = 8 * (charsBefore + static_cast<std::int64_t>(used));
            const std::int64_t pixels = (bitsNeeded - bitsBefore + level - 1) / level;
            PixelWalker replay = blockStart;
            replay.Advance(pixels, [](const std::uint32_t*, std::ptrdiff_t, std::int64_t) {});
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

LevelOutcome OutcomeOf(const EngineState& state, int level) {
    LevelOutcome outcome;
    outcome.level = level;
    outcome.headerWhole = state.STARTEDYET;
    outcome.textLength = state.msg.size();
    outcome.complete = state.completedmsg;
    outcome.headerMatched = state.headertext.size();
    if (state.curintext == -1) {
        // A wrong character joined the header text before the level gave up; an early
        // marker did not.
        if (!kHeaderWord.starts_with(state.headertext)) --outcome.headerMatched;
        outcome.failedAt = outcome.headerMatched + 1;
    }
    return outcome;
}

}  // namespace

ReadReport Extract(const ConstRaster& raster, const StepSequence& steps, EngineState& state,
                   ReadHost& host, ProgressSink* progress) {
    RasterRows rows(raster);
    return Extract(rows, steps, state, host, progress);
}

ReadReport Extract(RowSource& source, const StepSequence& steps, EngineState& state, ReadHost& host,
                   ProgressSink* progress) {
    const WalkedRows rows(source);
    state.completedmsg = false;
    ProgressMeter meter(progress, std::int64_t{rows.width()} * rows.height());
    for (int tried = kMinLevel; tried <= kMaxLevel; ++tried) {
        host.SetLevel(tried);
        if (!host.PumpEvents()) return {ReadEnd::Stopped, host.Level(), {}};
        const int level = host.Level();
        if (level < kMinLevel || level > kMaxLevel)
            throw std::invalid_argument("the interference level must lie from 1 to 24");
        const bool goOn = ReadLevel(rows, steps, state, level, host.ShowAll(), meter);
        EndStreaming();
        host.LevelRead(OutcomeOf(state, level));
        if (!goOn) break;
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
