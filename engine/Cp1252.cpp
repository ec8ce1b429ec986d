// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 codes and the Unicode characters they stand for, both ways.
#include "Cp1252.h"

#include <array>
#include <cstring>

namespace zarvik::cp1252 {
namespace {

// Codes 0x80-0x9F; every other code stands for the Unicode character of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Every code outside 0x80-0x9F stands for the Unicode character of the same number. (One
// comparison for both ends of the gap: below 0x80 the difference wraps round.)
constexpr bool IsOwnCode(char32_t ch) { return ch <= 0xFF && ch - 0x80 >= 0x20; }

}  // namespace

char32_t ToUnicode(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
    return code;
}

int FromUnicode(char32_t ch) {
    if (IsOwnCode(ch)) return static_cast<int>(ch);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == ch) return static_cast<int>(0x80 + i);
    return -1;
}

namespace {

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Units that one character at `i` takes.
std::size_t CharacterUnits(std::u16string_view text, std::size_t i) {
    return IsLeadSurrogate(text[i]) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1]) ? 2 : 1;
}

}  // namespace

std::string Encode(std::u16string_view text, std::size_t* unmapped) {
    std::string codes;
    std::size_t missing = 0;
    // A message can run to millions of characters: the codes go straight into place, and
    // the characters that are their own code, nearly all of most texts, take one test.
    // (The room handed over may be more than asked for; the codes made are what count.)
    codes.resize_and_overwrite(text.size(), [&](char* out, std::size_t) {
        std::size_t made = 0;
        for (std::size_t i = 0; i < text.size();) {
            const char16_t unit = text[i];
            if (IsOwnCode(unit)) {
                out[made++] = static_cast<char>(unit);
                ++i;
                continue;
            }
            // Every other character with a code lies in the basic plane; surrogates never
            // have one.
            const int code =
                IsLeadSurrogate(unit) || IsTrailSurrogate(unit) ? -1 : FromUnicode(unit);
            if (code < 0) ++missing;
            out[made++] = code < 0 ? kUnmapped : static_cast<char>(static_cast<std::uint8_t>(code));
            i += CharacterUnits(text, i);
        }
        return made;
    });
    if (unmapped != nullptr) *unmapped = missing;
    return codes;
}

void DecodeInto(std::string_view codes, char16_t* out) {
    // A read message can run to millions of codes, nearly all of most texts their own
    // character: blocks without a code of 0x80-0x9F are only widened, which the compiler does
    // a vector at a time.
    // (Each block is copied out first: the compiler then knows that writing the text does not
    // change the codes.)
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= codes.size(); i += kBlock, out += kBlock) {
        std::array<std::uint8_t, kBlock> block;
        std::memcpy(block.data(), codes.data() + i, kBlock);
        std::uint8_t high = 0;
        for (const std::uint8_t code : block)
            high |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(code - 0x80) < 0x20);
        if (high == 0) {
            for (std::size_t k = 0; k < kBlock; ++k) out[k] = block[k];
            continue;
        }
        for (std::size_t k = 0; k < kBlock; ++k)
            out[k] = static_cast<char16_t>(ToUnicode(block[k]));
    }
    for (; i < codes.size(); ++i, ++out)
        *out = static_cast<char16_t>(ToUnicode(static_cast<std::uint8_t>(codes[i])));
}

std::u16string Decode(std::string_view codes) {
    std::u16string text;
    text.resize_and_overwrite(codes.size(), [&](char16_t* out, std::size_t size) {
        DecodeInto(codes, out);
        return size;
    });
    return text;
}

std::size_t Utf16Units(std::u16string_view text, std::size_t characters) {
    std::size_t i = 0;
    for (; i < text.size() && characters > 0; --characters) i += CharacterUnits(text, i);
    return i;
}

}  // namespace zarvik::cp1252
