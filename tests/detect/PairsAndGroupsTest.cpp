// SPDX-License-Identifier: GPL-3.0-or-later
// The sets and groups of the definitions, counted by hand on rows small enough to check,
// and the estimates' choice of root.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RowStatistics.h"
#include "RsAnalysis.h"
#include "SamplePairs.h"

namespace zarvik::detect {
namespace {

std::vector<std::uint32_t> RedRow(std::initializer_list<std::uint32_t> reds) {
    std::vector<std::uint32_t> row;
    for (const std::uint32_t red : reds) row.push_back(0xFF000000u | red);
    return row;
}

// (2,3): Y and W; (3,3): Z; (3,6): X, v even and u < v; (6,5): X, v odd and u > v;
// (5,4): Y and W. Green and blue are 0 throughout: every pair is in Z.
TEST(SamplePairsTest, CountsEachSetOfTheDefinition) {
    const auto row = RedRow({2, 3, 3, 6, 5, 4});
    RowTally tally;
    CountRowPlain(row.data(), 6, tally);
    EXPECT_EQ(tally.spa[0], (SpaCounts{5, 2, 1, 2}));
    EXPECT_EQ(tally.spa[1], (SpaCounts{5, 0, 5, 0}));
}

// The group 10, 12, 13, 20 (f = 10):
//   F1 on the middle gives 10, 13, 12, 20 (f = 12): regular;
//   F-1 gives 10, 11, 14, 20 (f = 10): neither;
// flipped first, 11, 13, 12, 21 (f = 12):
//   F1 on the middle gives 11, 12, 13, 21 (f = 10): singular;
//   F-1 gives 11, 14, 11, 21 (f = 16): regular.
// The two values after the group make no group.
TEST(RsCountsTest, ClassifiesEachFlipOfTheDefinition) {
    const auto row = RedRow({10, 12, 13, 20, 1, 2});
    RowTally tally;
    CountRowPlain(row.data(), 6, tally);
    RsCounts expected;
    expected.groups = 1;
    expected.regular = {1, 0, 0, 1};
    expected.singular = {0, 0, 1, 0};
    EXPECT_EQ(tally.rs[0], expected);
}

// F-1 takes 0 to -1 and 255 to 256, outside the channel's range, as the definition does:
// 0, 0, 255, 255 (f = 255) becomes 0, -1, 256, 255 (f = 259), regular.
TEST(RsCountsTest, ShiftedFlipLeavesTheRangeAtItsEnds) {
    const auto row = RedRow({0, 0, 255, 255});
    RowTally tally;
    CountRowPlain(row.data(), 4, tally);
    EXPECT_EQ(tally.rs[0].regular[RsCounts::kNegativeMask], 1);
}

TEST(SamplePairsTest, EstimateIsTheSmallerRoot) {
    // |X| = |Y|: roots 0 and (|P| - 2|X|) / a = 100 / 75, so 0.
    EXPECT_DOUBLE_EQ(SpaRate(SpaCounts{900, 400, 100, 50}), 0);
    // a = 300, b = 2·300 - 1000 = -400, c = 400 - 300 = 100: roots 1/3·(2 ± 1).
    EXPECT_NEAR(SpaRate(SpaCounts{1000, 300, 300, 300}), 1.0 / 3, 1e-12);
    // a = 500, b = -1000, c = 600: complex roots, whose real part is 1000 / 1000.
    EXPECT_NEAR(SpaRate(SpaCounts{1000, 0, 400, 600}), 1, 1e-12);
    EXPECT_EQ(SpaRate(SpaCounts{}), 0);
}

TEST(RsRateTest, EqualDifferencesOnBothPicturesMeanNoMessage) {
    RsCounts counts;
    counts.groups = 1000;
    counts.regular = {500, 500, 500, 500};
    counts.singular = {300, 300, 300, 300};
    EXPECT_NEAR(RsRate(counts), 0, 1e-12);
    EXPECT_EQ(RsRate(RsCounts{}), 0);
}

// d0 = 0.1, d-0 = 0.25, d1 = 0.3, d-1 = 0.3: 0.8 z² - 0.65 z - 0.15 = 0 has the roots 1 and
// -0.1875; the smaller in magnitude gives p = 0.1875 / 0.6875.
TEST(RsRateTest, TakesTheRootOfSmallerMagnitude) {
    RsCounts counts;
    counts.groups = 1000;
    counts.regular = {400, 450, 500, 500};
    counts.singular = {300, 200, 200, 200};
    EXPECT_NEAR(RsRate(counts), 0.1875 / 0.6875, 1e-12);
}

}  // namespace
}  // namespace zarvik::detect
