// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Content.h"
#include "SealProblem.h"

// The part of a seal that the cipher hides: what the content is, and the content,
// compressed with zstd when that is shorter.
//
//   byte 0      flags: 1 = a file (else a text), 2 = compressed; every other bit clear
//   a file:     1 byte, the name's length (1-255), then the name as UTF-8
//   compressed: 4 bytes, little-endian, the content's size; then one zstd frame
//   otherwise:  the content's bytes, to the end
namespace zarvik::seal {

// Why `content` cannot be sealed, or ok.
SealProblem CheckContent(const Content& content);

// `content` must pass CheckContent.
std::vector<std::uint8_t> PackContent(const Content& content);

// The bytes around content stored uncompressed.
std::size_t PackedOverhead(ContentKind kind, std::size_t nameBytes);

struct Unpacked {
    Content content;
    SealProblem problem;
};

// Checks every field against its bounds before acting on it: the stated size before any
// allocation, the name before it is handed on.
Unpacked UnpackContent(std::span<const std::uint8_t> packed);

}  // namespace zarvik::seal
