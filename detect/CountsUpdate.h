// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>

#include "Analysis.h"
#include "ChangedPixels.h"
#include "PixelCounts.h"
#include "Raster.h"
#include "SpamFeatures.h"

namespace zarvik::detect {

// Brings `counts`, a picture's counts as CountPixels gives them, to those of `after`: the
// same picture with the pixels that `changes` lists changed from their `old` words. Every
// pair, group of four and prefix that holds a changed pixel is taken out with its old
// values and put back with its new ones, so the counts come out exactly as a recount of
// `after` would give them, at a cost that follows the changed pixels, not the picture.
//
// Where the changes are spread over so much of the picture that counting it all again costs
// less, it is counted again, unless `recount` says never (for tests of the update itself).
//
// A pixel listed more than once changed from the word it is listed with first (the lists
// of several embeds, one after the other); one whose colour is the same again changed
// nothing. Throws std::invalid_argument for a pixel outside `after`.
enum class Recount { WhereCheaper, Never };
void UpdateCounts(PixelCounts& counts, const ConstRaster& after,
                  std::span<const ChangedPixel> changes, Recount recount = Recount::WhereCheaper);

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

// Both, as UpdateCounts does for the structural ones: each part counted again where that
// costs less. Counts without SPAM chains stay without. Counts kept by bands have the bands
// that hold a changed pixel counted again.
void UpdateCounts(PictureCounts& counts, const ConstRaster& after,
                  std::span<const ChangedPixel> changes, Recount recount = Recount::WhereCheaper);

// Brings `counts`, CountPicture's of a picture, to those of `after`, the same picture changed
// only in rows [firstRow, endRow): the bands that hold those rows are counted again, the SPAM
// chains (where kept) all of them. Counts without bands are counted again whole.
void RecountRows(PictureCounts& counts, const ConstRaster& after, int firstRow, int endRow);

}  // namespace zarvik::detect
