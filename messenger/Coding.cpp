// SPDX-License-Identifier: GPL-3.0-or-later
// Reed-Solomon through libfec, with soft bits turned into bytes and erasures.
#include "Coding.h"

// libfec's header declares C functions without saying so.
extern "C" {
#include <fec.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numeric>
#include <stdexcept>

#include "Frame.h"

namespace zarvik::messenger {

namespace {

constexpr std::size_t kMostParity = kCodewordBytes - kFewestDataBytes;
constexpr std::size_t kRates = (kDataBytesPerCodeword - kFewestDataBytes) / kRateStep + 1;
// Erasures to try, least sure bytes first, in eighths of the parity: each erasure costs half
// what an error does.
constexpr std::array<std::size_t, 6> kErasureEighths = {0, 2, 4, 6, 7, 8};

// libfec's code for a rate, made once and only read after: decoding keeps its work on the
// stack, so threads may share it.
void* CodeFor(std::size_t dataBytes) {
    if (dataBytes < kFewestDataBytes || dataBytes > kDataBytesPerCodeword ||
        (dataBytes - kFewestDataBytes) % kRateStep != 0)
        throw std::invalid_argument("not one of the frame's rates");
    static const std::array<void*, kRates> codes = [] {
        std::array<void*, kRates> made{};
        for (std::size_t r = 0; r < kRates; ++r) {
            const int roots = static_cast<int>(kCodewordBytes - kFewestDataBytes - r * kRateStep);
            made[r] = init_rs_char(8, 0x187, 128 - roots / 2, 11, roots, 0);
            if (!made[r]) throw std::bad_alloc();
        }
        return made;
    }();
    return codes[(dataBytes - kFewestDataBytes) / kRateStep];
}

}  // namespace

std::vector<std::uint8_t> CodedBits(std::span<const std::uint8_t> frame, std::size_t dataBytes) {
    void* code = CodeFor(dataBytes);
    if (frame.empty() || frame.size() % dataBytes != 0)
        throw std::invalid_argument("a frame fills whole data blocks");
    const std::size_t codewords = frame.size() / dataBytes;
    std::vector<std::uint8_t> bits;
    bits.reserve(codewords * kCodewordBits);
    std::array<unsigned char, kCodewordBytes> codeword{};
    for (std::size_t c = 0; c < codewords; ++c) {
        std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(c * dataBytes), dataBytes,
                    codeword.begin());
        encode_rs_char(code, codeword.data(), codeword.data() + dataBytes);
        for (unsigned char byte : codeword)
            for (int b = 7; b >= 0; --b) bits.push_back(static_cast<std::uint8_t>((byte >> b) & 1));
    }
    return bits;
}

bool LooksCoded(std::span<const float> soft) {
    double sum = 0;
    double squares = 0;
    for (float value : soft) {
        sum += std::fabs(value);
        squares += static_cast<double>(value) * value;
    }
    if (squares == 0) return false;
    const double n = static_cast<double>(soft.size());
    return (sum / n) * (sum / n) / (squares / n) > 0.70;
}

std::optional<std::vector<std::uint8_t>> DecodeCodeword(std::span<const float> soft,
                                                        std::size_t dataBytes) {
    void* code = CodeFor(dataBytes);
    const std::size_t parity = kCodewordBytes - dataBytes;
    if (soft.size() != kCodewordBits) throw std::invalid_argument("a codeword has 2,040 bits");
    std::array<unsigned char, kCodewordBytes> hard{};
    std::array<float, kCodewordBytes> sureness{};
    for (std::size_t i = 0; i < kCodewordBytes; ++i) {
        unsigned byte = 0;
        float least = INFINITY;
        for (std::size_t b = 0; b < 8; ++b) {
            const float value = soft[i * 8 + b];
            byte = byte << 1 | (value < 0 ? 1u : 0u);
            least = std::min(least, std::fabs(value));
        }
        hard[i] = static_cast<unsigned char>(byte);
        sureness[i] = least;
    }
    std::array<int, kCodewordBytes> leastSure{};
    std::iota(leastSure.begin(), leastSure.end(), 0);
    std::ranges::sort(leastSure, [&](int a, int b) {
        return sureness[static_cast<std::size_t>(a)] < sureness[static_cast<std::size_t>(b)];
    });
    for (std::size_t eighths : kErasureEighths) {
        const std::size_t erasures = parity * eighths / 8;
        std::array<unsigned char, kCodewordBytes> codeword = hard;
        std::array<int, kMostParity> positions{};
        std::copy_n(leastSure.begin(), erasures, positions.begin());
        if (decode_rs_char(code, codeword.data(), positions.data(), static_cast<int>(erasures)) >=
            0)
            return std::vector<std::uint8_t>(
                codeword.begin(), codeword.begin() + static_cast<std::ptrdiff_t>(dataBytes));
    }
    return std::nullopt;
}

}  // namespace zarvik::messenger
