// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace zarvik {

// The password turned into the cyclic list of strides that picks the pixels. Each
// character gives one stride: a capital letter A-Z gives 1 to 26, every other character
// its code minus 47 (the digits 0-9 give 1 to 10).
class StepSequence {
  public:
    // `password` holds Windows-1252 codes. Throws std::invalid_argument for an empty
    // password or one whose stride would be below 1: the walk would never move.
    explicit StepSequence(std::string_view password);

    static int StrideOf(unsigned char code);

    const std::vector<int>& strides() const { return strides_; }
    std::size_t size() const { return strides_.size(); }

    // The sum of the strides divided by their number.
    double average() const;

  private:
    std::vector<int> strides_;
};

}  // namespace zarvik
