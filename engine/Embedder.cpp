// SPDX-License-Identifier: GPL-3.0-or-later
// APPLY MESSAGE's work: the payload written into the pixels the walk visits.
#include "Embedder.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "BitString.h"
#include "Captions.h"
#include "LowBitsMatcher.h"
#include "Payload.h"
#include "PayloadCutter.h"
#include "PixelWalk.h"

namespace zarvik {
namespace {

constexpr const char* kCutText = "Unable to apply all text.  The textbox shows the actual amount.";
constexpr const char* kMarkerText =
    "Unable to apply the 'end of message' character.\r\n"
    "When read, this message will appear as incomplete, but it's not.";

// Pixels handled between two looks at the progress bar.
constexpr std::int64_t kBlock = 1 << 16;

}  // namespace

ApplyReport MakeApplyReport(std::int32_t curtext, std::int32_t n) {
    ApplyReport report;
    report.curtext = curtext;
    report.n = n;
    if (curtext < n) {
        report.end = ApplyEnd::TextCut;
        // The character at `curtext` was written only in part, so a read finds the characters
        // before it: curtext - 1 whole ones, the eight of the header among them. The box keeps,
        // and the label tells, exactly those; a picture that holds less than the header keeps
        // nothing.
        report.textKept = std::max(curtext - 9, 0);
        report.actualChars = report.textKept;
        report.messageBox = kCutText;
    } else if (curtext == n) {
        report.end = ApplyEnd::MarkerMissing;
        report.actualChars = curtext - 8;
        report.messageBox = kMarkerText;
    } else {
        report.end = ApplyEnd::AllApplied;
        report.actualChars = curtext - 9;
    }
    report.label = captions::ActualMaxChars(report.actualChars);
    return report;
}

ApplyReport Embed(Raster raster, std::string_view text, const StepSequence& steps, int level,
                  EngineState& state, ProgressSink* progress, Embedding embedding,
                  RandomBits* coins) {
    if (text.empty()) throw std::invalid_argument("there is no text to apply");
    if (level < kMinLevel || level > kMaxLevel)
        throw std::invalid_argument("the interference level must lie from 1 to 24");

    const auto n = static_cast<std::int32_t>(text.size() + kFrameLength);
    const std::int64_t totalBits = std::int64_t{8} * n;
    const std::int64_t needed = (totalBits + level - 1) / level;

    PayloadCutter cutter(text, level, state.msg);
    // Where the level's bits fill whole channels, matching has no choice to make.
    std::optional<SystemRandomBits> systemCoins;
    std::optional<LowBitsMatcher> matcher;
    if (embedding == Embedding::Matching && LowBitsMatcher::HasFreedom(level)) {
        if (coins == nullptr) coins = &systemCoins.emplace();
        matcher.emplace(level, *coins);
    }
    PixelWalker walker(raster, steps);
    const auto put = [&](std::uint32_t* words, std::ptrdiff_t step, std::int64_t count) {
        if (matcher)
            matcher->Put(words, step, count, cutter);
        else
            cutter.Put(words, step, count);
    };
    // Progress follows the characters completed, curtext / N, first shown when the first
    // character is complete.
    ProgressMeter meter(progress, n, 2);
    std::int64_t visited = 0;
    while (visited < needed) {
        const std::int64_t block = std::min(kBlock, needed - visited);
        const std::int64_t got = walker.Advance(block, put);
        visited += got;
        const std::int64_t curtext = std::min(visited * level, totalBits) / 8 + 1;
        if (meter.Due(curtext)) meter.Report(curtext);
        if (got < block) break;
    }
    cutter.Finish();

    const std::int64_t written = std::min(visited * level, totalBits);
    if (written == totalBits) {
        state.curtext = n + 1;
        state.curintext = -1;
        state.curbin = GetBinary(8, static_cast<unsigned char>(state.msg.back()));
        state.x = walker.lastX();
        state.y = walker.lastY();
    } else {
        state.curtext = static_cast<std::int32_t>(written / 8 + 1);
        state.curintext = static_cast<std::int32_t>(written % 8 + 1);
        state.curbin = GetBinary(8, static_cast<unsigned char>(state.msg[state.curtext - 1]));
        state.x = walker.x();
        state.y = walker.y();
    }
    return MakeApplyReport(state.curtext, n);
}

}  // namespace zarvik
