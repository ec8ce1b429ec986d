#include "Payload.h"

#include <algorithm>

namespace zarvik {
namespace {

// Many small copies cost far more a byte than a few large ones, so the writer grows `msg`
// by at least this much however little it is asked for.
constexpr std::size_t kPiece = 4096;

}  // namespace

std::string MakePayload(std::string_view text) {
    std::string msg;
    MakePayload(text, msg);
    return msg;
}

void MakePayload(std::string_view text, std::string& msg) {
    PayloadWriter writer(text, msg);
    writer.Reach(writer.size());
}

PayloadWriter::PayloadWriter(std::string_view text, std::string& msg) : text_(text), msg_(msg) {
    msg_.clear();
    msg_.reserve(size());
}

void PayloadWriter::Reach(std::size_t count) {
    if (msg_.size() >= count) return;
    const std::size_t end = std::min(std::max(count, msg_.size() + kPiece), size());
    const std::string_view marker(&kMarker, 1);
    Copy(kHeaderWord, 0, end);
    Copy(marker, kHeaderWord.size(), end);
    Copy(text_, kHeaderWord.size() + 1, end);
    Copy(marker, size() - 1, end);
}

void PayloadWriter::Copy(std::string_view piece, std::size_t at, std::size_t end) {
    const std::size_t from = std::max(msg_.size(), at);
    const std::size_t to = std::min(end, at + piece.size());
    if (from < to) msg_.append(piece.substr(from - at, to - from));
}

}  // namespace zarvik
