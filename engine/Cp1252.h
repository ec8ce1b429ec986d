// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every character of a message travels as its one-byte Windows-1252 code. This is the one
// place where characters become codes and codes become characters.
//
// All 256 codes round-trip: the five codes that Windows-1252 leaves undefined stand for the
// C1 controls of the same number (U+0081, U+008D, U+008F, U+0090, U+009D).
namespace zarvik::cp1252 {

inline constexpr char kUnmapped = '?';

char32_t ToUnicode(std::uint8_t code);

// The code of a character, or -1 when Windows-1252 has none.
int FromUnicode(char32_t ch);

// Text arrives as UTF-16, what window toolkits hold: a surrogate pair is one character, and
// so is an unpaired surrogate (without a code either way). Characters without a code
// become "?"; `unmapped`, when given, counts them.
std::string Encode(std::u16string_view text, std::size_t* unmapped = nullptr);
std::u16string Decode(std::string_view codes);
// Decode into `out`, which has room for codes.size() units: one unit per code.
void DecodeInto(std::string_view codes, char16_t* out);
// How many UTF-16 units the first `characters` characters of `text` take.
std::size_t Utf16Units(std::u16string_view text, std::size_t characters);

}  // namespace zarvik::cp1252
