// SPDX-License-Identifier: GPL-3.0-or-later
// What a read says of a message in doubt: noise after a cut, or a seal that is none.
#include "ReadWarning.h"

#include <algorithm>

#include "ExactCapacity.h"
#include "GroupedNumber.h"
#include "StepSequence.h"

namespace zarvik::commands {
namespace {

// Tab, line feed and carriage return are typed; no other control is.
bool IsUntyped(char code) {
    const auto c = static_cast<unsigned char>(code);
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Where the first untyped code is. A message can run to millions of codes and nearly all
// have none: blocks are tested whole, which the compiler does a vector at a time.
std::string::const_iterator FirstUntyped(const std::string& codes) {
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    for (; at + kBlock <= codes.size(); at += kBlock) {
        unsigned untyped = 0;
        for (std::size_t k = 0; k < kBlock; ++k) untyped |= IsUntyped(codes[at + k]) ? 1U : 0U;
        if (untyped != 0) break;
    }
    return std::find_if(codes.begin() + static_cast<std::ptrdiff_t>(at), codes.end(), IsUntyped);
}

// The pixels the walk visits in the picture's first row.
std::int64_t FirstRowPixels(int width, const StepSequence& steps) {
    std::int64_t pixels = 0;
    std::int64_t x = 0;
    for (std::size_t next = 0; x < width; next = (next + 1) % steps.size()) {
        ++pixels;
        x += steps.strides()[next];
    }
    return pixels;
}

}  // namespace

QString ReadWarning(const ReadOutcome& read, const ConstRaster& picture,
                    std::string_view password) {
    return ReadWarning(read, picture.width(), password);
}

QString ReadWarning(const ReadOutcome& read, int width, std::string_view password) {
    if (read.report.end != ReadEnd::Found) return {};
    if (read.seal != SealEnd::None || read.sealed) return {};
    const std::string& codes = read.codes;
    const auto first = FirstUntyped(codes);
    if (first == codes.end()) return {};
    // No walk without a password (the window's box may have been emptied meanwhile).
    const std::int64_t rowChars =
        password.empty()
            ? 0
            : std::max<std::int64_t>(0, ExactMaxChars(FirstRowPixels(width, StepSequence(password)),
                                                      read.report.level));
    return QStringLiteral(
               "the message holds control characters, from character %1 on, which a typed text "
               "does not: the picture may have been cut, resized or recompressed since it was "
               "hidden, and the text be noise from there (the first %2 characters lie in the "
               "picture's first row, which a cut at the right or bottom leaves as it was)")
        .arg(GroupedNumber(first - codes.begin() + 1), GroupedNumber(rowChars));
}

}  // namespace zarvik::commands
