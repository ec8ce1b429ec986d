// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvik {

// Every message is framed as the header word, the marker, the text and the marker again,
// one Windows-1252 code per character, eight bits each, most significant bit first.
inline constexpr std::string_view kHeaderWord = "ZARVIK1";
inline constexpr char kMarker = '\xA7';  // "§"
inline constexpr int kFrameLength = 9;   // header word and both markers
// Where the text starts in the payload: after the header word and the marker.
inline constexpr std::size_t kTextStart = kHeaderWord.size() + 1;

std::string MakePayload(std::string_view text);
// The same into `msg`, reusing its memory: a payload can be hundreds of megabytes, and
// fresh memory costs far more to touch than to copy into. `text` must not alias `msg`.
void MakePayload(std::string_view text, std::string& msg);
// The same, but the payload's copy of text[gapFrom, gapTo) is left unwritten, for a caller
// that fills it on the way; it starts at msg[kTextStart + gapFrom].
void MakePayloadAround(std::string_view text, std::size_t gapFrom, std::size_t gapTo,
                       std::string& msg);

}  // namespace zarvik
