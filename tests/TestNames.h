// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zarvik::test {

// Names parameterised cases after their row's `name`, so that a failure says which row.
struct ByName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// Prints a row as its name, so that test lists show the row rather than its bytes. A test
// file brings it in with `using test::PrintTo;` beside its rows.
template <typename Row>
requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace zarvik::test
