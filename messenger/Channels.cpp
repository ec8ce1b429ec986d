// SPDX-License-Identifier: GPL-3.0-or-later
// The channels the writer checks against, and passing a JPEG through one.
#include "Channels.h"

#include <stdexcept>

namespace zarvik::messenger {

const std::vector<Channel>& CheckedChannels() {
    static const std::vector<Channel> kChannels = {
        {"q62", {62}},
        {"q70", {70}},
        {"q75", {75}},
        {"q80", {80}},
        {"q85", {85}},
        {"q87", {87}},
        {"q70 then q80", {70, 80}},
        {"q62 then q62", {62, 62}},
        {"a 1 % crop then q75", {75}, true},
    };
    return kChannels;
}

std::vector<std::uint8_t> PassThrough(std::span<const std::uint8_t> jpeg, const Channel& channel) {
    std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.end());
    for (std::size_t i = 0; i < channel.qualities.size(); ++i) {
        std::optional<Rgb> picture = jpeg::Decode(bytes);
        if (!picture) throw std::invalid_argument("a channel passes on only JPEGs");
        if (channel.crop && i == 0)
            picture = CropOf(*picture, picture->width / 100, picture->height / 100);
        bytes = jpeg::Encode(*picture, channel.qualities[i]);
    }
    return bytes;
}

}  // namespace zarvik::messenger
