#pragma once

#include <string>
#include <string_view>

namespace zarvik {

// Every message is framed as the header word, the marker, the text and the marker again,
// one Windows-1252 code per character, eight bits each, most significant bit first.
inline constexpr std::string_view kHeaderWord = "ZARVIK1";
inline constexpr char kMarker = '\xA7';  // "§"
inline constexpr int kFrameLength = 9;   // header word and both markers

std::string MakePayload(std::string_view text);
// The same into `msg`, reusing its memory: a payload can be hundreds of megabytes, and
// fresh memory costs far more to touch than to copy into. `text` must not alias `msg`.
void MakePayload(std::string_view text, std::string& msg);

}  // namespace zarvik
