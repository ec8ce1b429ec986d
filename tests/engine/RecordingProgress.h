// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "Progress.h"

namespace zarvik::test {

// A progress sink of `width` pixels that keeps every fraction it is told.
class RecordingProgress : public ProgressSink {
  public:
    explicit RecordingProgress(int width) : width_(width) {}
    int ProgressWidth() const override { return width_; }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }
    std::vector<double> fractions;

  private:
    int width_;
};

}  // namespace zarvik::test
