// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zarvik {

// Where the progress bar lives: the window, a terminal, or nowhere.
class ProgressSink {
  public:
    // The bar's full width in whole pixels (or cells); 0 when there is no bar.
    virtual int ProgressWidth() const = 0;
    // The share of the work done; may pass 1 slightly, the bar clips it.
    virtual void SetProgress(double fraction) = 0;

  protected:
    ~ProgressSink() = default;
};

// Reports to a sink only when the bar's width in whole pixels would change, so a pass over
// a hundred million pixels costs a few hundred calls, not one per bit.
class ProgressMeter {
  public:
    // `done` counts up to `total`; nothing is reported for `done` below `firstDue`.
    ProgressMeter(ProgressSink* sink, std::int64_t total, std::int64_t firstDue = 0);

    // The hot loops ask this first: one comparison per pixel.
    bool Due(std::int64_t done) const { return done >= next_; }
    void Report(std::int64_t done);

  private:
    ProgressSink* sink_;
    std::int64_t total_;
    std::int64_t width_ = 0;
    std::int64_t shown_ = -1;
    std::int64_t next_;
};

}  // namespace zarvik
