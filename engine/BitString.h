// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvik {

// The textual bit form that the payload format is defined in: "0"/"1" characters, most
// significant first. The pixel loops use integer operations that give the same bits;
// these are the reference they are checked against.

// Exactly lngDigits characters. A negative input gives all "0"; an input of 2^lngDigits
// or more gives all "1" (each digit compares a quotient with 1 rather than testing a bit).
std::string GetBinary(std::int32_t lngDigits, std::int32_t lngInput);

// The value of a bit string; the empty string gives 0.
std::int32_t GetLong(std::string_view strInput);

}  // namespace zarvik
