// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "SecureBytes.h"

namespace zarvik::seal {

// The passphrase as its key is made from it: in Unicode's composed form (NFC), so that "é"
// typed as one character or as "e" and a combining accent opens the same seal, whatever
// the keyboard or the system sends. Nothing when the bytes are not UTF-8.
std::optional<SecureBytes> NormalisedPassphrase(std::string_view utf8);

}  // namespace zarvik::seal
