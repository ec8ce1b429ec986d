// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The error-correcting code around the frame: Reed-Solomon (255, k) over GF(256) for the
// frame's rate k (Frame.h), in conventional form with libfec's CCSDS field (polynomial
// 0x187, primitive element 11) and 255 - k roots centred as CCSDS's are (the first
// consecutive root 128 - (255 - k) / 2; at k = 223 it is the CCSDS code, libfec's
// encode_rs_8). One codeword per k frame bytes, its parity after the block. Coded bits are
// the codewords' bytes in order, most significant bit first; the carrier repeats each.
namespace zarvik::messenger {

inline constexpr std::size_t kCodewordBytes = 255;
inline constexpr std::size_t kCodewordBits = kCodewordBytes * 8;

// 0 or 1 per coded bit; the frame must fill whole data blocks of `dataBytes`, a rate.
std::vector<std::uint8_t> CodedBits(std::span<const std::uint8_t> frame, std::size_t dataBytes);

// Whether summed soft values look like a codeword's at all: coded bits sum to values far
// from zero on either side, noise to a bell around it. The ratio (mean |s|)^2 / mean s^2
// is 2 / pi = 0.64 for a bell and near 1 for sure bits; past a bit error rate of about
// one in nine (where the ratio is 0.70) no codeword decodes anyway. Saves the decoder's
// work on the many places and sizes a search tries in vain.
bool LooksCoded(std::span<const float> soft);

// A codeword's `dataBytes` from the summed soft values of its 2,040 bits (positive: a 0),
// corrected, or nothing when it is past correcting. Bytes whose weakest bit is least sure
// are tried as erasures when the plain decoding fails.
std::optional<std::vector<std::uint8_t>> DecodeCodeword(std::span<const float> soft,
                                                        std::size_t dataBytes);

}  // namespace zarvik::messenger
