// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Content.h"
#include "Hidden.h"
#include "Messenger.h"

namespace zarvik::commands {

// The most content that a seal of `characters` characters holds, its overhead counted and
// the content taken as it is, uncompressed; none when not even an empty seal fits. A file's
// name goes into the seal with it.
std::optional<std::size_t> SealedRoom(std::int64_t characters,
                                      seal::ContentKind kind = seal::ContentKind::Text,
                                      std::size_t nameBytes = 0);

// How much a picture holds for a password at a level: the window's estimate, the exact
// count of characters the walk holds, and what a seal of that many characters holds.
struct Capacity {
    std::optional<std::int64_t> estimate;  // none without a password
    std::int64_t exact = 0;
    std::optional<std::size_t> sealed;  // none when no seal fits
};

// `visited` is the count of pixels the password's walk visits (VisitedPixels()).
Capacity CapacityAt(std::string_view password, int level, int width, int height,
                    std::int64_t visited);

// What a picture of this size holds hidden: alone, beside a decoy, and below the detector's
// reach; no walk, so no password and no level.
hidden::HiddenCapacity HiddenRoom(int width, int height,
                                  seal::ContentKind kind = seal::ContentKind::Text,
                                  std::size_t nameBytes = 0);

// The long sides a picture for messengers may be written at, and the one taken when none is
// chosen.
inline constexpr const auto& kMessengerLongSides = messenger::kLongSides;
inline constexpr int kDefaultMessengerLongSide = messenger::kDefaultLongSide;

// The bytes of content that survive messengers in a picture of this size, written with its
// long side at `longSide`; no walk, so no password and no level.
std::size_t MessengerRoom(int width, int height, int longSide);
// The same for this picture in particular: less where its smooth blocks stay empty.
std::size_t MessengerRoom(ConstRaster picture, int longSide);

}  // namespace zarvik::commands
