// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace zarvik {

// What a password may hold, wherever it comes from: capital letters and digits, the only
// characters whose strides lie from 1 to 26. Small letters are taken as their capitals.
// The character to keep for a typed one, or 0 when it is refused.
char32_t PasswordCharacter(char32_t typed);

// A password walks from its first stride onwards, so a picture W pixels wide admits at most
// W - 4 characters; none when it is narrower than that.
std::size_t MaxPasswordLength(int width);

}  // namespace zarvik
