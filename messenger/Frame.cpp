// SPDX-License-Identifier: GPL-3.0-or-later
// The messenger frame: the seal's body, padded and sealed with a nonce of its own.
#include "Frame.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "Sodium.h"

namespace zarvik::messenger {

namespace {

std::span<const std::uint8_t> Associated() {
    return {reinterpret_cast<const std::uint8_t*>(kAssociated.data()), kAssociated.size()};
}

// Padding takes at least one byte.
std::size_t FrameBytesFor(std::size_t bodyBytes) { return bodyBytes + 1 + kFrameOverhead; }

}  // namespace

std::size_t CodewordsFor(std::size_t bodyBytes) {
    const std::size_t frame = FrameBytesFor(bodyBytes);
    return (frame + kDataBytesPerCodeword - 1) / kDataBytesPerCodeword;
}

FrameShape ShapeFor(std::size_t bodyBytes) {
    FrameShape shape{CodewordsFor(bodyBytes), kFewestDataBytes};
    while (shape.bytes() < FrameBytesFor(bodyBytes)) shape.dataBytes += kRateStep;
    return shape;
}

std::vector<std::size_t> DataBytesFor(std::size_t codewords) {
    // A frame of n blocks is longer than n - 1 blocks of 223 bytes hold, or it would take
    // fewer.
    std::vector<std::size_t> rates;
    for (std::size_t data = kFewestDataBytes; data <= kDataBytesPerCodeword; data += kRateStep)
        if (codewords * data > (codewords - 1) * kDataBytesPerCodeword) rates.push_back(data);
    return rates;
}

std::vector<std::uint8_t> SealFrame(std::span<const std::uint8_t> body,
                                    const seal::SecureBytes& key, seal::RandomSource& random) {
    seal::EnsureSodium();
    const std::size_t frameBytes = ShapeFor(body.size()).bytes();
    const std::size_t plainBytes = frameBytes - kFrameOverhead;
    std::vector<std::uint8_t> plain(plainBytes);
    std::ranges::copy(body, plain.begin());
    std::size_t padded = 0;
    if (sodium_pad(&padded, plain.data(), body.size(), plainBytes, plain.size()) != 0 ||
        padded != plainBytes)
        throw std::logic_error("padding does not fill the frame");

    std::vector<std::uint8_t> frame(frameBytes);
    const std::span<std::uint8_t, seal::cipher::kNonceBytes> nonce(frame.data(),
                                                                   seal::cipher::kNonceBytes);
    random.Fill(nonce);
    seal::cipher::Encrypt(key, nonce, Associated(), plain,
                          std::span(frame).subspan(seal::cipher::kNonceBytes));
    sodium_memzero(plain.data(), plain.size());
    return frame;
}

std::optional<std::vector<std::uint8_t>> OpenFrame(std::span<const std::uint8_t> frame,
                                                   const seal::SecureBytes& key) {
    if (frame.size() <= kFrameOverhead) return std::nullopt;
    const std::span<const std::uint8_t, seal::cipher::kNonceBytes> nonce(frame.data(),
                                                                         seal::cipher::kNonceBytes);
    std::vector<std::uint8_t> plain(frame.size() - kFrameOverhead);
    if (!seal::cipher::Decrypt(key, nonce, Associated(), frame.subspan(seal::cipher::kNonceBytes),
                               plain))
        return std::nullopt;
    std::size_t unpadded = 0;
    if (sodium_unpad(&unpadded, plain.data(), plain.size(), plain.size()) != 0) {
        sodium_memzero(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(unpadded);
    return plain;
}

}  // namespace zarvik::messenger
