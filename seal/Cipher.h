// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "SecureBytes.h"

// XChaCha20-Poly1305 (IETF), libsodium's AEAD: the content is encrypted, and the content
// and the seal's header together are authenticated, so that a change to either is found.
namespace zarvik::seal::cipher {

inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;

// `out` takes the ciphertext and its tag: plain.size() + kTagBytes bytes.
void Encrypt(const SecureBytes& key, std::span<const std::uint8_t, kNonceBytes> nonce,
             std::span<const std::uint8_t> associated, std::span<const std::uint8_t> plain,
             std::span<std::uint8_t> out);

// `out` takes sealed.size() - kTagBytes bytes. False when the tag does not match (a wrong
// key, or any changed byte of the header or the ciphertext); `out` then holds only zeros.
[[nodiscard]] bool Decrypt(const SecureBytes& key, std::span<const std::uint8_t, kNonceBytes> nonce,
                           std::span<const std::uint8_t> associated,
                           std::span<const std::uint8_t> sealed, std::span<std::uint8_t> out);

}  // namespace zarvik::seal::cipher
