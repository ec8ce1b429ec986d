// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "Analysis.h"
#include "PixelCounts.h"
#include "Raster.h"
#include "SpamFeatures.h"

namespace zarvik::detect {

// Everything the detectors count over a picture, kept and brought up to date together: the
// structural detectors' counts (kCurvePoints prefixes) and, where all the detectors are to
// run, the SPAM features' chains. `bands` holds the structural counts band by band with each
// band's colours, so that a change to some rows costs a count of those rows (RecountRows);
// where it is empty, the counts were made without them and the colours are not known.
struct PictureCounts {
    PixelCounts pixels;
    std::optional<PictureSpamCounts> spam;
    BandedCounts bands;

    bool operator==(const PictureCounts&) const = default;
};

// The counts that `which` detectors need, band by band: no SPAM chains for the structural
// ones alone.
PictureCounts CountPicture(const ConstRaster& picture, Detectors which);

// Brings `counts`, CountPicture's of a picture, to those of `after`, the same picture changed
// only in rows [firstRow, endRow): the bands that hold those rows are counted again, the SPAM
// chains (where kept) all of them. Counts without bands are counted again whole.
void RecountRows(PictureCounts& counts, const ConstRaster& after, int firstRow, int endRow);

}  // namespace zarvik::detect
