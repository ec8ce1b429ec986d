// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "EngineState.h"
#include "Progress.h"
#include "Raster.h"
#include "RowSource.h"
#include "StepSequence.h"

namespace zarvik {

// How far one level's read got, for a user who asks why nothing was found.
struct LevelOutcome {
    int level = 0;
    // The 1-based character at which the header word failed (a wrong character, or the
    // marker before the word was whole); 0 when it did not fail.
    std::size_t failedAt = 0;
    std::size_t headerMatched = 0;  // characters of the header word read as they should be
    bool headerWhole = false;       // the header word and its marker were read
    std::size_t textLength = 0;     // characters of text read
    bool complete = false;          // the closing marker was read
};

// What a read needs from the window between two levels.
class ReadHost {
  public:
    // Shows the level being tried (the window's scroll bar; its change handler runs when
    // the value changes).
    virtual void SetLevel(int level) = 0;
    // The level to read with: what SetLevel set, unless the user moved it meanwhile.
    virtual int Level() const = 0;
    // Lets pending window events run once; false when the read must stop there (the window
    // is closing).
    virtual bool PumpEvents() = 0;
    // Whether every decoded character is wanted, header check off.
    virtual bool ShowAll() const = 0;
    // Told after each level how far it got; once a level, never inside the walk.
    virtual void LevelRead(const LevelOutcome& /*outcome*/) {}

  protected:
    ~ReadHost() = default;
};

enum class ReadEnd {
    Found,       // the closing marker was seen
    Incomplete,  // text was found but the picture ended before the closing marker
    NoneFound,
    Stopped,  // the host asked to stop before every level was tried
};

struct ReadReport {
    ReadEnd end = ReadEnd::NoneFound;
    int level = 0;           // the level the search ended on
    std::string messageBox;  // empty when the read ends with a beep, or was stopped
    bool beep() const { return end == ReadEnd::Found; }
};

// Tries the levels 1 to 24 in turn, each from the top-left pixel, and stops at the first
// that yields text. The text found is left in `state.msg` (Windows-1252 codes). A read never
// writes a pixel, so it takes a view that cannot.
ReadReport Extract(const ConstRaster& raster, const StepSequence& steps, EngineState& state,
                   ReadHost& host, ProgressSink* progress = nullptr);

// The same read from rows fetched as the walk reaches them: only the rows it visits are
// asked for, each again whenever the walk comes back to it (every level starts at the top).
ReadReport Extract(RowSource& source, const StepSequence& steps, EngineState& state, ReadHost& host,
                   ProgressSink* progress = nullptr);

}  // namespace zarvik
