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

std::string MakePayload(std::string_view text);
// The same into `msg`, reusing its memory: a payload can be hundreds of megabytes, and
// fresh memory costs far more to touch than to copy into. `text` must not alias `msg`.
void MakePayload(std::string_view text, std::string& msg);

// Frames `text` into `msg` a piece at a time, so that each piece can go into the pixels
// while it is still in the processor's cache: copying the whole payload first and reading
// it back later costs one more trip through memory for every byte.
class PayloadWriter {
  public:
    // Empties `msg`, keeping its memory. `text` must outlive the writer and not alias `msg`.
    PayloadWriter(std::string_view text, std::string& msg);

    // The whole payload's length.
    std::size_t size() const { return text_.size() + kFrameLength; }

    // Makes `msg` hold at least the payload's first `count` bytes, or all of it.
    void Reach(std::size_t count);

  private:
    // Appends what lies below `end` of `piece`, which starts at `at` in the payload.
    void Copy(std::string_view piece, std::size_t at, std::size_t end);

    std::string_view text_;
    std::string& msg_;
};

}  // namespace zarvik
