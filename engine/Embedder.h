// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "EngineState.h"
#include "Progress.h"
#include "RandomBits.h"
#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// How an apply ended.
enum class ApplyEnd {
    AllApplied,     // the whole payload fitted
    MarkerMissing,  // everything but the closing marker fitted
    TextCut,        // the picture ended before the text did
};

// Everything the window shows after an apply.
struct ApplyReport {
    ApplyEnd end = ApplyEnd::AllApplied;
    std::int32_t curtext = 0;
    std::int32_t n = 0;            // payload length N
    std::string label;             // the capacity label's new text
    std::int32_t actualChars = 0;  // the number that label tells
    std::string messageBox;        // empty when the apply ends with a beep instead
    std::int32_t textKept = 0;     // whole characters of the user's text: what the box keeps
    bool beep() const { return end == ApplyEnd::AllApplied; }
};

// The report for an apply that stopped at `curtext` of a payload of `n` characters.
ApplyReport MakeApplyReport(std::int32_t curtext, std::int32_t n);

// How a visited pixel's low bits come to carry their chunk.
enum class Embedding {
    Replacement,  // the bits are overwritten
    Matching,     // the nearest value with those low bits, a coin deciding ties
};

// Frames `text` (Windows-1252 codes, at least one) and writes it into the low `level` bits
// of each pixel that the password's walk visits. Pixels off the walk and the high
// 24 - level bits are never touched. `text` must not lie inside `state.msg`. Throws
// std::invalid_argument for an empty text or a level outside 1 to 24.
//
// With Matching, the pixels read back the same, but a channel that the level covers only
// in part moves to the nearest value with the chunk's bits, by at most 2^(b-1) for b
// covered bits (more only where 0 or 255 is in the way). `coins` gives the tosses for ties;
// none means the system's cryptographic generator.
ApplyReport Embed(Raster raster, std::string_view text, const StepSequence& steps, int level,
                  EngineState& state, ProgressSink* progress = nullptr,
                  Embedding embedding = Embedding::Replacement, RandomBits* coins = nullptr);

}  // namespace zarvik
