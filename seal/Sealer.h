// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Content.h"
#include "KeyDerivation.h"
#include "RandomSource.h"
#include "SealProblem.h"

// A sealed message: content encrypted under a key made from a seal passphrase, written as
// an armour of Windows-1252 codes that travels as a plain message's text.
//
//   armour = "ZSEAL1:" + the armour characters of (header + ciphertext and tag)
//
// The passphrase is any Unicode text, as UTF-8; it is normalised to NFC here. It is copied
// only into guarded memory, and the copy and the key are wiped when done.
namespace zarvik::seal {

// The version this program writes and reads, and the prefix that carries it.
inline constexpr std::string_view kPrefix = "ZSEAL1:";

// Whether `codes` starts as a seal does: "ZSEAL", a version of 1-3 digits, ":". A seal of
// another version looks sealed too, so that a reader can say it cannot read it.
bool LooksSealed(std::string_view codes);

struct [[nodiscard]] SealResult {
    std::string armour;  // Windows-1252 codes
    SealProblem problem;
    bool ok() const { return problem.ok(); }
};

struct [[nodiscard]] UnsealResult {
    Content content;
    SealProblem problem;
    bool ok() const { return problem.ok(); }
};

// The cost must pass CheckCost; it is the caller's, never the user's or a picture's.
SealResult Seal(const Content& content, std::string_view passphraseUtf8,
                const CostParams& cost = kDefaultCost);
// The same with the salt and nonce from `random` (salt first, then nonce).
SealResult Seal(const Content& content, std::string_view passphraseUtf8, const CostParams& cost,
                RandomSource& random);

UnsealResult Unseal(std::string_view armour, std::string_view passphraseUtf8);

// Everything Unseal checks without the passphrase: prefix, version, characters, length,
// key derivation and its cost. Lets a caller refuse a broken seal before asking for one.
SealProblem CheckArmour(std::string_view armour);

// Capacity. A seal's binary length for content stored uncompressed; the armour's length
// in characters, prefix included, for a binary length; and the most content that fits in
// `armourCharacters`, overhead counted, or nothing when not even empty content fits.
// Compression only ever makes a seal shorter, so what fits uncompressed always fits.
std::size_t SealedBytes(std::size_t contentBytes, ContentKind kind = ContentKind::Text,
                        std::size_t nameBytes = 0);
std::size_t ArmourLength(std::size_t sealedBytes);
std::optional<std::size_t> MaxContentBytes(std::size_t armourCharacters,
                                           ContentKind kind = ContentKind::Text,
                                           std::size_t nameBytes = 0);

}  // namespace zarvik::seal
