// SPDX-License-Identifier: GPL-3.0-or-later
// The chi-square attack's arithmetic: the gamma function against closed forms, and the
// statistic on histograms whose answer is known.
#include <gtest/gtest.h>

#include <cmath>

#include "ChiSquare.h"

namespace zarvik::detect {
namespace {

struct GammaRow {
    const char* name;
    double a;
    double x;
    double q;
};

class UpperGammaTest : public testing::TestWithParam<GammaRow> {};

TEST_P(UpperGammaTest, MatchesClosedForms) {
    const GammaRow& row = GetParam();
    EXPECT_NEAR(UpperGammaQ(row.a, row.x), row.q, 1e-12 + 1e-9 * row.q);
}

// Q(1, x) = e^-x; Q(1/2, x) = erfc(sqrt x); Q(2, x) = (1 + x) e^-x; Q(a, 0) = 1. Both sides
// of x = a + 1, where the computation changes method.
INSTANTIATE_TEST_SUITE_P(Cases, UpperGammaTest,
                         testing::Values(GammaRow{"OneSmall", 1, 0.3, std::exp(-0.3)},
                                         GammaRow{"OneLarge", 1, 7, std::exp(-7.0)},
                                         GammaRow{"HalfSmall", 0.5, 0.2, std::erfc(std::sqrt(0.2))},
                                         GammaRow{"HalfLarge", 0.5, 12, std::erfc(std::sqrt(12.0))},
                                         GammaRow{"TwoSmall", 2, 1.5, 2.5 * std::exp(-1.5)},
                                         GammaRow{"TwoLarge", 2, 40, 41 * std::exp(-40.0)},
                                         GammaRow{"AtZero", 63.5, 0, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// Chi-square with many degrees of freedom is about normal: its mean k gives p near 1/2.
TEST(UpperGammaTest, ManyDegreesOfFreedomCentreOnTheirMean) {
    EXPECT_NEAR(UpperGammaQ(500, 500), 0.5, 0.02);
}

// Perfectly even pairs are what a message leaves: chi² = 0, p = 1.
TEST(ChiSquareTest, EvenPairsGiveCertainty) {
    Histogram h{};
    for (int v = 40; v < 200; ++v) h[v] = 100 + (v / 2) * 3;
    EXPECT_DOUBLE_EQ(ChiSquareP(h), 1.0);
}

// Uneven pairs, as a picture has them: p near 0.
TEST(ChiSquareTest, UnevenPairsGiveNoSign) {
    Histogram h{};
    for (int v = 40; v < 200; ++v) h[v] = v % 2 == 0 ? 150 : 50;
    EXPECT_LT(ChiSquareP(h), 1e-6);
}

// The statistic against a direct computation: 20 pairs with known counts; pairs whose mean
// is below 5 are left out.
TEST(ChiSquareTest, LeavesOutSparsePairsAndCountsTheRest) {
    Histogram h{};
    double chi = 0;
    for (int k = 10; k < 30; ++k) {
        h[2 * k] = 40 + k;
        h[2 * k + 1] = 40 + 2 * k % 7;
        const auto even = static_cast<double>(h[2 * k]);
        const double mean = (even + static_cast<double>(h[2 * k + 1])) / 2;
        chi += (even - mean) * (even - mean) / mean;
    }
    h[100] = 4;  // mean 4.5: too sparse to count
    h[101] = 5;
    EXPECT_NEAR(ChiSquareP(h), UpperGammaQ(19 / 2.0, chi / 2), 1e-12);
}

TEST(ChiSquareTest, TooFewPairsTellNothing) {
    Histogram h{};
    EXPECT_EQ(ChiSquareP(h), 0);
    h[7] = 1000;  // one flat colour: a single pair
    EXPECT_EQ(ChiSquareP(h), 0);
}

}  // namespace
}  // namespace zarvik::detect
