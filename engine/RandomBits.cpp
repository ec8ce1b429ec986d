// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomBits.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zarvik {

static_assert(crypto_stream_chacha20_ietf_KEYBYTES == 32);

SystemRandomBits::SystemRandomBits() {
    // Safe to call again: later calls only report that the library is ready.
    if (sodium_init() < 0) throw std::runtime_error("the system's random generator is not ready");
    randombytes_buf(key_.data(), key_.size());
}

SystemRandomBits::~SystemRandomBits() { sodium_memzero(key_.data(), key_.size()); }

void SystemRandomBits::Fill(std::span<unsigned char> bytes) {
    // A nonce is never used twice under one key, so no two blocks share a key stream.
    std::array<unsigned char, crypto_stream_chacha20_ietf_NONCEBYTES> nonce{};
    std::memcpy(nonce.data(), &nonce_, sizeof nonce_);
    ++nonce_;
    crypto_stream_chacha20_ietf(bytes.data(), bytes.size(), nonce.data(), key_.data());
}

void SeededRandomBits::Fill(std::span<unsigned char> bytes) {
    // SplitMix64: tiny, and every seed gives a well-mixed stream.
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        const std::size_t n = std::min(sizeof z, bytes.size() - at);
        std::memcpy(bytes.data() + at, &z, n);
        at += n;
    }
}

}  // namespace zarvik
