// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Jpeg.h"
#include "Resample.h"

// What a messenger may do to a photo on its way, as a list of steps on the decoded
// picture: re-encode with libjpeg, crop from the top-left, resize. Every round trip in
// the messenger tests, and the measurements, go through one of these.
namespace zarvik::messenger::test {

struct Reencode {
    int quality = 75;
    jpeg::Chroma chroma = jpeg::Chroma::Half;
};
struct CropTopLeft {
    int left = 0;
    int top = 0;
};
// To a long side, keeping the shape; with `back`, to the size before the step again
// afterwards (a channel that shrinks for its thumbnail store and a viewer that enlarges).
struct ResizeLong {
    int longSide = 1080;
    bool back = false;
};
// A share of the width and height from the top-left, in per cent.
struct CropShare {
    double percent = 1.0;
};
using Step = std::variant<Reencode, CropTopLeft, ResizeLong, CropShare>;

struct SimChannel {
    std::string name;
    std::vector<Step> steps;  // the last is a Reencode
};

// The JPEG the channel hands on.
inline std::vector<std::uint8_t> Pass(const std::vector<std::uint8_t>& jpeg,
                                      const SimChannel& channel) {
    std::optional<Rgb> picture = jpeg::Decode(jpeg);
    if (!picture) throw std::invalid_argument("the channel got no JPEG");
    std::vector<std::uint8_t> bytes;
    for (const Step& step : channel.steps) {
        if (const auto* re = std::get_if<Reencode>(&step)) {
            bytes = jpeg::Encode(*picture, re->quality, re->chroma);
            picture = jpeg::Decode(bytes);
        } else if (const auto* crop = std::get_if<CropTopLeft>(&step)) {
            *picture = CropOf(*picture, crop->left, crop->top);
        } else if (const auto* share = std::get_if<CropShare>(&step)) {
            *picture = CropOf(*picture, static_cast<int>(picture->width * share->percent / 100),
                              static_cast<int>(picture->height * share->percent / 100));
        } else if (const auto* resize = std::get_if<ResizeLong>(&step)) {
            const Size before{picture->width, picture->height};
            const Size after = FitLongSide(before.width, before.height, resize->longSide);
            *picture = Resized(*picture, after.width, after.height);
            if (resize->back) *picture = Resized(*picture, before.width, before.height);
        }
    }
    if (bytes.empty()) throw std::invalid_argument("a channel ends with a re-encoding");
    return bytes;
}

}  // namespace zarvik::messenger::test
