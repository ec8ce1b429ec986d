// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"
#include "StepSequence.h"

namespace zarvik {

// How visible an embed's change is: how many pixels changed, the largest change of one
// colour channel, and the peak signal-to-noise ratio of the new picture against the old.
struct ChangeStats {
    std::int64_t changedPixels = 0;
    int maxChange = 0;
    // In decibels, over every channel of every pixel; infinite when nothing changed.
    double psnr = 0;
};

// The pixels an embed of `textLength` characters at `level` writes: the first ones of the
// walk, as many as the framed text's bits fill.
std::int64_t PixelsEmbedded(std::size_t textLength, int level);

// The largest change of one colour channel that a level allows: the level's bits fill the
// lowest channel first.
int LargestChange(int level);

// Keeps the first `pixels` pixels of the password's walk, the only ones an embed changes,
// so that the change can be measured afterwards without a copy of the whole picture.
class WalkSnapshot {
  public:
    WalkSnapshot(const ConstRaster& raster, const StepSequence& steps, std::int64_t pixels);

    // Compares the same pixels of `after` (the same picture, same size) with those kept.
    ChangeStats Compare(const ConstRaster& after, const StepSequence& steps) const;

  private:
    std::vector<std::uint32_t> before_;
};

}  // namespace zarvik
