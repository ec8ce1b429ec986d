// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string_view>

#include "Raster.h"
#include "Read.h"

namespace zarvik::commands {

// What a read should say of what it found, beside the exit status and the report, which
// stay as they are; empty when there is nothing to say.
//
// The plain format has no check: a picture cut at the right or bottom, resized or
// recompressed still gives a "complete" message whenever noise happens to spell the closing
// marker. Such noise holds control characters, which a typed text does not, so a message
// that holds them is said to be in doubt, with how much of it the walk read before it left
// the first row of pixels (that much a cut at the right or bottom leaves as it was).
QString ReadWarning(const ReadOutcome& read, const ConstRaster& picture, std::string_view password);
// The same for a picture `width` pixels wide: only its width counts.
QString ReadWarning(const ReadOutcome& read, int width, std::string_view password);

}  // namespace zarvik::commands
