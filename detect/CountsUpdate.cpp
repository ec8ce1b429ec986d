// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's counts, and those counts brought up to date from the rows that changed.
#include "CountsUpdate.h"

namespace zarvik::detect {

PictureCounts CountPicture(const ConstRaster& picture, Detectors which) {
    PictureCounts counts;
    counts.bands = CountBands(picture, kCurvePoints, true);
    counts.pixels = counts.bands.Total();
    if (which == Detectors::All) counts.spam = CountSpam(picture);
    return counts;
}

void RecountRows(PictureCounts& counts, const ConstRaster& after, int firstRow, int endRow) {
    if (counts.bands.bands.empty()) {
        counts = CountPicture(after, counts.spam ? Detectors::All : Detectors::Structural);
        return;
    }
    RecountRows(counts.bands, after, firstRow, endRow);
    counts.pixels = counts.bands.Total();
    if (counts.spam) counts.spam = CountSpam(after);
}

}  // namespace zarvik::detect
