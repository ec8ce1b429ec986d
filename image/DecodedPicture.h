// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include "StoreResult.h"

namespace zarvik {

// A picture file turned into working pixels, or the reason it could not be.
struct [[nodiscard]] DecodedPicture {
    QImage picture;  // Format_RGBX8888 when result.ok(), null otherwise
    StoreResult result;
};

}  // namespace zarvik
