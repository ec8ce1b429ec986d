// SPDX-License-Identifier: GPL-3.0-or-later
// How much a picture holds: as plain characters, estimated and exact, and as a seal's bytes.
#include "Capacity.h"

#include "CapacityEstimate.h"
#include "ExactCapacity.h"
#include "Sealer.h"
#include "StepSequence.h"

namespace zarvik::commands {

std::optional<std::size_t> SealedRoom(std::int64_t characters, seal::ContentKind kind,
                                      std::size_t nameBytes) {
    if (characters <= 0) return std::nullopt;
    return seal::MaxContentBytes(static_cast<std::size_t>(characters), kind, nameBytes);
}

Capacity CapacityAt(std::string_view password, int level, int width, int height,
                    std::int64_t visited) {
    Capacity capacity;
    if (!password.empty())
        capacity.estimate = EstimateMaxChars(StepSequence(password), level, width, height);
    capacity.exact = ExactMaxChars(visited, level);
    capacity.sealed = SealedRoom(capacity.exact);
    return capacity;
}

hidden::HiddenCapacity HiddenRoom(int width, int height, seal::ContentKind kind,
                                  std::size_t nameBytes) {
    return hidden::Capacity(width, height, kind, nameBytes);
}

std::size_t MessengerRoom(int width, int height, int longSide) {
    return messenger::Capacity(width, height, messenger::Options{longSide});
}

std::size_t MessengerRoom(ConstRaster picture, int longSide) {
    return messenger::PictureCapacity(picture, messenger::Options{longSide});
}

}  // namespace zarvik::commands
