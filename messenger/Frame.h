// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Cipher.h"
#include "Content.h"
#include "RandomSource.h"
#include "SecureBytes.h"

// The sealed frame a picture carries, in binary form: a random nonce, then the seal's
// content body, padded, encrypted and authenticated with XChaCha20-Poly1305.
//
//   frame = nonce (24) + AEAD(cipher key, nonce, associated = kAssociated,
//                             sodium_pad(body, frame size - 40))
//
// The frame fills a whole number of Reed-Solomon data blocks, so its size tells the
// reader nothing a guess would not; padding (libsodium's ISO/IEC 7816-4 form: 0x80, then
// zeros) makes the body fit. A frame takes the fewest blocks of 223 bytes that hold it, so
// each coded bit keeps as many copies as the picture gives, and then the smallest blocks
// of the rates below that still hold it: what would have been padding becomes parity.
namespace zarvik::messenger {

// The most data bytes a codeword carries, Reed-Solomon (255, 223).
inline constexpr std::size_t kDataBytesPerCodeword = 223;
// The rates a frame may take: 223, 207, ... 47 data bytes a codeword, 32 to 208 parity.
inline constexpr std::size_t kRateStep = 16;
inline constexpr std::size_t kFewestDataBytes = 47;
inline constexpr std::size_t kFrameOverhead = seal::cipher::kNonceBytes + seal::cipher::kTagBytes;
// Binds the frame to this format: a frame cut from another never opens here.
inline constexpr std::string_view kAssociated = "zarvik messenger frame 2";

// The fewest data blocks of 223 bytes a frame for `bodyBytes` of packed content needs.
std::size_t CodewordsFor(std::size_t bodyBytes);

struct FrameShape {
    std::size_t codewords = 0;
    std::size_t dataBytes = 0;  // a codeword's, one of the rates
    std::size_t bytes() const { return codewords * dataBytes; }
    bool operator==(const FrameShape&) const = default;
};

// CodewordsFor(bodyBytes) blocks of the fewest data bytes that hold the frame.
FrameShape ShapeFor(std::size_t bodyBytes);

// The data bytes ShapeFor gives some body whose frame has `codewords` blocks, fewest first:
// what a reader tries.
std::vector<std::size_t> DataBytesFor(std::size_t codewords);

// `body` is the seal's packed content; the frame has ShapeFor(body.size()).
std::vector<std::uint8_t> SealFrame(std::span<const std::uint8_t> body,
                                    const seal::SecureBytes& key, seal::RandomSource& random);

// The packed content, or nothing when the frame does not open under `key` or its
// padding is not one SealFrame writes.
std::optional<std::vector<std::uint8_t>> OpenFrame(std::span<const std::uint8_t> frame,
                                                   const seal::SecureBytes& key);

}  // namespace zarvik::messenger
