// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "Extractor.h"

namespace zarvik {

// A read's host without a window, for the command line, the benchmarks and the tests:
// nobody moves the level meanwhile and there are no events to let run, unless `duringPump`
// stands in for them, as a user's click during a read would.
//
// Final, and never deleted through ReadHost, whose destructor is protected.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class UnattendedRead final : public ReadHost {
  public:
    explicit UnattendedRead(bool showAllWanted = false) : showAll(showAllWanted) {}

    void SetLevel(int l) override {
        levelsSet.push_back(l);
        level = l;
    }
    int Level() const override { return level; }
    bool PumpEvents() override {
        ++pumps;
        return duringPump ? duringPump(*this) : true;
    }
    bool ShowAll() const override { return showAll; }
    void LevelRead(const LevelOutcome& outcome) override { outcomes.push_back(outcome); }

    bool showAll;
    int level = 1;
    std::vector<int> levelsSet;
    int pumps = 0;
    std::vector<LevelOutcome> outcomes;  // one for each level read
    // Runs at each pump; false stops the read there.
    std::function<bool(UnattendedRead&)> duringPump;
};

}  // namespace zarvik
