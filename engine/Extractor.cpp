#include "Extractor.h"

#include <stdexcept>

#include "BitString.h"
#include "Payload.h"
#include "PixelWalk.h"

namespace zarvik {
namespace {

enum class Verdict { GoOn, GiveUp, Complete };

// One decoded character against the frame: header word, marker, text, marker.
Verdict Consume(EngineState& state, char ch, bool showAll) {
    if (showAll) {
        state.msg.push_back(ch);
    } else if (ch == kMarker) {
        if (state.STARTEDYET) {
            state.completedmsg = true;
            return Verdict::Complete;
        }
        if (state.headertext != kHeaderWord) return Verdict::GiveUp;
        state.STARTEDYET = true;
    } else if (state.STARTEDYET) {
        state.msg.push_back(ch);
    } else {
        state.headertext.push_back(ch);
        // An eighth character can never match: the header word has seven.
        if (!kHeaderWord.starts_with(state.headertext)) return Verdict::GiveUp;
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

    const std::int64_t W = raster.width();
    const std::uint32_t lowBits = (1u << level) - 1;
    // Gathered bits not yet decoded: fewer than 8 before a pixel adds at most 24.
    std::uint64_t gathered = 0;
    int count = 0;
    Verdict verdict = Verdict::GoOn;
    if (!raster.empty()) meter.Report(0);
    WalkPixels(raster, steps, state.x, state.y, [&](std::uint32_t& word, int x, int y) {
        const std::int64_t passed = x + W * y;
        if (meter.Due(passed)) meter.Report(passed);
        gathered = (gathered << level) | (word & lowBits);
        count += level;
        while (count >= 8) {
            count -= 8;
            verdict = Consume(state, static_cast<char>((gathered >> count) & 0xFF), showAll);
            if (verdict != Verdict::GoOn) return false;
        }
        return true;
    });

    if (verdict == Verdict::GiveUp) {
        state.curintext = -1;
    } else if (verdict == Verdict::GoOn) {
        // The walk ran off the picture with `count` bits of a character gathered.
        state.curintext = count + 1;
        if (count > 0)
            state.curbin =
                GetBinary(count, static_cast<std::int32_t>(gathered & ((1u << count) - 1)));
    }
    return verdict != Verdict::Complete;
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
