// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Content.h"
#include "KeyDerivation.h"
#include "MessengerProblem.h"
#include "RandomSource.h"
#include "Raster.h"

// A sealed message in a JPEG that survives being sent through a messenger as a photo.
//
// Write makes the JPEG the messenger would have made itself (baseline, 4:2:0, the long
// side at the channel's size) and hides the sealed frame in its luminance coefficients,
// so that re-encoding at the qualities messengers use (about 60 to 90) leaves it readable.
// Read finds it again in the JPEG as sent, as re-encoded, scaled to another size, or with
// a few pixels cut from the top and left. The picture carries no marker and no length:
// without the passphrase it is a JPEG like another, except to one who looks for the
// embedding's statistics. The mode trades stealth for delivery.
//
// Docs: docs/messenger-format.md gives every field.
namespace zarvik::messenger {

// The long sides the writer makes; a picture already smaller keeps its own size.
inline constexpr int kLongSides[] = {1280, 1600, 2048};
inline constexpr int kDefaultLongSide = 1280;
// The writer's JPEG qualities, tried in turn: each grid of values is fine enough to place
// each value where every channel's grid keeps it, and below the highest channel quality
// (87). The first that every channel reads back at the first level is taken; a smooth
// picture gets more room at a lower one, whose plain JPEG is further from the picture.
inline constexpr std::array<int, 3> kQualities = {85, 80, 75};
inline constexpr int kQuality = kQualities[0];
// The writer puts at least this many copies of each coded bit in the picture, counted over
// all its slots; Capacity follows from it.
inline constexpr int kLeastCopies = 6;

struct Options {
    int longSide = kDefaultLongSide;  // one of kLongSides
};

// One simulated channel the writer checked the picture against.
struct ChannelCheck {
    std::string name;  // "q62", "q70 then q80", ...
    bool survives = false;
};

struct Facts {
    int width = 0;  // the written picture's size
    int height = 0;
    int quality = kQuality;
    std::size_t codewords = 0;         // Reed-Solomon blocks of the frame
    double copies = 0;                 // coded bit copies in written blocks, on average
    double writtenBlocks = 0;          // the share of blocks that carry, 0 to 1
    std::vector<ChannelCheck> checks;  // each channel's re-encoding, read back
};

struct [[nodiscard]] WriteResult {
    std::vector<std::uint8_t> jpeg;
    Facts facts;
    MessengerProblem problem;
    bool ok() const { return problem.ok(); }
};

struct [[nodiscard]] ReadResult {
    seal::Content content;
    MessengerProblem problem;  // NoMessage when nothing opens
    bool ok() const { return problem.ok(); }
};

// The passphrase is UTF-8, normalised to NFC as the seal's is. One Argon2id each way, at
// the seal's default cost (fixed by the format: nothing in the picture says it).
//
// Write refuses (TooLong) a message past Capacity, and one that this picture in particular
// cannot carry: a smooth picture leaves most blocks empty, and the refusal says how much
// it does carry. A written picture's facts say which simulated channels read it back; a
// caller warns when one does not.
WriteResult Write(ConstRaster picture, const seal::Content& content,
                  std::string_view passphraseUtf8, const Options& options = {});

// `bytes` is a picture file as received: a JPEG is read from its coefficients first.
ReadResult Read(std::span<const std::uint8_t> bytes, std::string_view passphraseUtf8);
// A picture already decoded (a JPEG turned into PNG on its way, say).
ReadResult Read(ConstRaster picture, std::string_view passphraseUtf8);

// The most content bytes of `kind` (stored uncompressed) that a picture of `width` by
// `height` carries with `options`; 0 when it is too small for any.
std::size_t Capacity(int width, int height, const Options& options = {},
                     seal::ContentKind kind = seal::ContentKind::Text, std::size_t nameBytes = 0);

// What this picture in particular carries, as Capacity counts it: its size's room, less
// what its smooth blocks leave empty, at the most the writer's first guess at its levels
// allows at any of its qualities. The writer then measures the change and reads the
// picture back through the channels, so a message of this size may still be refused or
// lose a channel, which writing tells. Takes about a plain JPEG's time at each quality.
std::size_t PictureCapacity(ConstRaster picture, const Options& options = {},
                            seal::ContentKind kind = seal::ContentKind::Text,
                            std::size_t nameBytes = 0);

// For tests and format vectors only: another Argon2id cost and the nonce's source. A
// picture written with a cost opens only with that cost.
WriteResult Write(ConstRaster picture, const seal::Content& content,
                  std::string_view passphraseUtf8, const Options& options,
                  const seal::CostParams& cost, seal::RandomSource& random);
ReadResult Read(std::span<const std::uint8_t> bytes, std::string_view passphraseUtf8,
                const seal::CostParams& cost);
ReadResult Read(ConstRaster picture, std::string_view passphraseUtf8, const seal::CostParams& cost);

}  // namespace zarvik::messenger
