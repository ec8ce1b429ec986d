// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zarvik {

// The window's variables that embedding and extraction share. They keep their historical
// names and meanings, and keep their values after a command ends.
struct EngineState {
    // The payload while applying; the text found while reading (Windows-1252 codes).
    std::string msg;
    // 1-based position in `msg` of the character being written.
    std::int32_t curtext = 0;
    // Next bit (1-8) inside the current character; -1 once the payload is written, or
    // once a read gives its level up.
    std::int32_t curintext = 0;
    // The current character's bits (applying) or the bits gathered so far (reading).
    std::string curbin;
    bool STARTEDYET = false;
    bool completedmsg = false;
    std::string headertext;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace zarvik
