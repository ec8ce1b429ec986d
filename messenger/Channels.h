// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Jpeg.h"

// The re-encodings the writer makes its picture survive: what messengers do to a photo
// sent at its size (Signal q70, Telegram q80 and q87, X q85, WhatsApp about q62), and a
// picture sent on a second time.
namespace zarvik::messenger {

struct Channel {
    std::string name;
    std::vector<int> qualities;  // libjpeg qualities, 4:2:0, in order
    bool crop = false;           // a hundredth of the width and height cut from the top-left first
};

const std::vector<Channel>& CheckedChannels();

// `jpeg` as the channel passes it on: decoded and encoded again at each quality in turn.
std::vector<std::uint8_t> PassThrough(std::span<const std::uint8_t> jpeg, const Channel& channel);

}  // namespace zarvik::messenger
