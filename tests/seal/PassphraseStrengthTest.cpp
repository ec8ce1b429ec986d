// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "PassphraseStrength.h"

namespace zarvik::seal {
namespace {

TEST(PassphraseStrengthTest, CommonPasswordsAreTooWeakAndLongOnesAreNot) {
    for (const char* weak :
         {"", "password", "123456", "qwerty", "letmein1", "P@ssw0rd2024", "aaaaaaaaaaaaaaaaaaaa"}) {
        EXPECT_FALSE(IsStrongEnough(EstimateLog10Guesses(weak))) << weak;
    }
    for (const char* strong :
         {"correct horse battery staple", "Xq7#pL9@vR2!mK4$", "Amélie 🔑 sings at dawn"}) {
        EXPECT_TRUE(IsStrongEnough(EstimateLog10Guesses(strong))) << strong;
    }
}

TEST(PassphraseStrengthTest, ThresholdIsAHundredMillionGuesses) {
    EXPECT_FALSE(IsStrongEnough(7.99));
    EXPECT_TRUE(IsStrongEnough(8.0));
}

// The estimate is of the passphrase the key is made from: composed or not, the same.
TEST(PassphraseStrengthTest, EstimateIsOfTheNormalisedPassphrase) {
    EXPECT_DOUBLE_EQ(EstimateLog10Guesses("Am\u00E9lie 1984"),
                     EstimateLog10Guesses("Ame\u0301lie 1984"));
}

TEST(PassphraseStrengthTest, SecondsToGuessAreGuessesTimesTheCostOfOne) {
    EXPECT_DOUBLE_EQ(SecondsToGuess(2, 0.5), 50.0);
    EXPECT_DOUBLE_EQ(SecondsToGuess(0), kSecondsPerDerivation);
}

TEST(PassphraseStrengthTest, TimeWords) {
    struct Row {
        double seconds;
        const char* words;
    };
    constexpr double kDay = 86400;
    constexpr double kYear = 365.25 * kDay;
    const Row rows[] = {
        {0, "instantly"},
        {0.9, "instantly"},
        {1, "1 second"},
        {59.9, "59 seconds"},
        {60, "1 minute"},
        {3 * 3600 + 5, "3 hours"},
        {2 * kDay, "2 days"},
        {40 * kDay, "1 month"},
        {400 * kDay, "1 year"},
        {99 * kYear, "99 years"},
        {100 * kYear, "centuries"},
        {1e300, "centuries"},
        {std::numeric_limits<double>::infinity(), "centuries"},
        {std::nan(""), "instantly"},
    };
    for (const Row& row : rows) EXPECT_EQ(TimeWords(row.seconds), row.words) << row.seconds;
}

}  // namespace
}  // namespace zarvik::seal
