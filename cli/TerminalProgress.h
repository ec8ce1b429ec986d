// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>

#include "Progress.h"

namespace zarvik {

// A progress bar on a terminal, for work long enough to watch: nothing is drawn before
// `delay` has passed, so quick runs leave no trace, and the bar is wiped when it is done
// with. A disabled bar (standard error redirected to a file or a pipe) draws nothing.
// Final, and no sink is deleted through ProgressSink, whose destructor is protected.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class TerminalProgress final : public ProgressSink {
  public:
    static constexpr int kCells = 30;

    TerminalProgress(std::FILE* stream, bool enabled,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(250));
    ~TerminalProgress();

    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // On standard error when it is a terminal.
    static TerminalProgress OnStandardError();

    // Whole percents: the engine reports each time the figure changes.
    int ProgressWidth() const override { return enabled_ ? 100 : 0; }
    void SetProgress(double fraction) override;

    // Wipes the bar, so that the lines that follow start clean.
    void Clear();

  private:
    std::FILE* stream_;
    bool enabled_;
    std::chrono::steady_clock::time_point due_;
    bool drawn_ = false;
};

}  // namespace zarvik
