#include "Embedder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "BitString.h"
#include "Payload.h"
#include "PixelWalk.h"

namespace zarvik {
namespace {

constexpr const char* kCutText = "Unable to apply all text.  The textbox shows the actual amount.";
constexpr const char* kMarkerText =
    "Unable to apply the 'end of message' character.\r\n"
    "When read, this message will appear as incomplete, but it's not.";

std::string ActualLabel(std::int32_t chars) { return "Actual Max Chars: " + std::to_string(chars); }

// The payload's bits as a big-endian stream with zero bits after its end, so that a pixel
// that outlasts the payload gets zeros in its remaining low bits.
class BitSource {
  public:
    explicit BitSource(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {
        bytes_.resize(bytes.size() + sizeof(std::uint64_t), 0);
    }

    // `count` (1 to 24) bits from bit `position` on, the first in the highest place.
    std::uint32_t Take(std::int64_t position, int count) const {
        std::uint64_t window = 0;
        std::memcpy(&window, bytes_.data() + (position >> 3), sizeof window);
        window = __builtin_bswap64(window) << (position & 7);
        return static_cast<std::uint32_t>(window >> (64 - count));
    }

  private:
    std::vector<unsigned char> bytes_;
};

}  // namespace

ApplyReport MakeApplyReport(std::int32_t curtext, std::int32_t n) {
    ApplyReport report;
    report.curtext = curtext;
    report.n = n;
    if (curtext < n) {
        report.end = ApplyEnd::TextCut;
        // Fewer than seven whole characters leave nothing of the text to keep.
        report.textKept = std::max(curtext - 8, 0);
        report.label = ActualLabel(report.textKept);
        report.messageBox = kCutText;
    } else if (curtext == n) {
        report.end = ApplyEnd::MarkerMissing;
        report.label = ActualLabel(curtext - 8);
        report.messageBox = kMarkerText;
    } else {
        report.end = ApplyEnd::AllApplied;
        report.label = ActualLabel(curtext - 9);
    }
    return report;
}

ApplyReport Embed(Raster raster, std::string_view text, const StepSequence& steps, int level,
                  EngineState& state, ProgressSink* progress) {
    if (text.empty()) throw std::invalid_argument("there is no text to apply");
    if (level < kMinLevel || level > kMaxLevel)
        throw std::invalid_argument("the interference level must lie from 1 to 24");

    state.msg = MakePayload(text);
    const auto n = static_cast<std::int32_t>(state.msg.size());
    const std::int64_t totalBits = std::int64_t{8} * n;
    const BitSource source(state.msg);
    const std::uint32_t lowBits = (1u << level) - 1;

    // Progress follows the characters completed, as the bar did: curtext / N, first
    // shown when the first character is complete.
    ProgressMeter meter(progress, n, 2);
    std::int64_t position = 0;
    WalkPixels(raster, steps, state.x, state.y, [&](std::uint32_t& word, int, int) {
        word = (word & ~lowBits) | source.Take(position, level);
        position += level;
        const std::int64_t curtext = std::min(position, totalBits) / 8 + 1;
        if (meter.Due(curtext)) meter.Report(curtext);
        return position < totalBits;
    });

    const std::int64_t written = std::min(position, totalBits);
    if (written == totalBits) {
        state.curtext = n + 1;
        state.curintext = -1;
        state.curbin = GetBinary(8, static_cast<unsigned char>(state.msg.back()));
    } else {
        state.curtext = static_cast<std::int32_t>(written / 8 + 1);
        state.curintext = static_cast<std::int32_t>(written % 8 + 1);
        state.curbin = GetBinary(8, static_cast<unsigned char>(state.msg[state.curtext - 1]));
    }
    return MakeApplyReport(state.curtext, n);
}

}  // namespace zarvik
