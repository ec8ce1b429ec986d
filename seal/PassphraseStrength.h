// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// How long a seal passphrase would stand up to guessing, by zxcvbn's estimate of the
// guesses an attacker needs, each guess costing one Argon2id key at the default cost.
namespace zarvik::seal {

// Seconds for one key at kDefaultCost (64 MiB, 3 passes) on one core of the machine this
// program was developed on: the CPU time of BM_DeriveKey in bench/SealBench.cpp, a
// RelWithDebInfo build, median of three repetitions (230 ms; the machine was shared, so
// wall time ran about twice that). An attacker with many cores divides this; the words
// below are for one computer like it.
inline constexpr double kSecondsPerDerivation = 0.23;

// Below this many guesses a passphrase is refused unless the user insists.
inline constexpr double kMinLog10Guesses = 8;

// log10 of the estimated guesses. The passphrase is normalised as for its key first (when
// it is UTF-8). zxcvbn reads to the first NUL only, which can only lower the estimate; its
// word lists are English and it counts bytes, so it rates words of other scripts as if they
// were random characters.
double EstimateLog10Guesses(std::string_view passphraseUtf8);

bool IsStrongEnough(double log10Guesses);

// Seconds to try that many guesses at `secondsPerGuess` each.
double SecondsToGuess(double log10Guesses, double secondsPerGuess = kSecondsPerDerivation);

// The time in plain words, rounded down: "instantly", "40 seconds", "3 hours", "1 year",
// "centuries".
std::string TimeWords(double seconds);

}  // namespace zarvik::seal
