// SPDX-License-Identifier: GPL-3.0-or-later
#include "PassphraseStrength.h"

#include <zxcvbn.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "Passphrase.h"
#include "SecureBytes.h"

namespace zarvik::seal {

double EstimateLog10Guesses(std::string_view passphraseUtf8) {
    const std::optional<SecureBytes> normalised = NormalisedPassphrase(passphraseUtf8);
    const std::span<const std::uint8_t> bytes =
        normalised ? normalised->bytes()
                   : std::span(reinterpret_cast<const std::uint8_t*>(passphraseUtf8.data()),
                               passphraseUtf8.size());
    // zxcvbn wants a NUL-terminated string: it gets one in guarded memory.
    SecureBytes terminated(bytes.size() + 1);
    std::ranges::copy(bytes, terminated.data());
    terminated.data()[bytes.size()] = 0;
    // zxcvbn gives bits of entropy: log2 of the guesses.
    const double bits =
        ZxcvbnMatch(reinterpret_cast<const char*>(terminated.data()), nullptr, nullptr);
    return bits * std::log10(2.0);
}

bool IsStrongEnough(double log10Guesses) { return log10Guesses >= kMinLog10Guesses; }

double SecondsToGuess(double log10Guesses, double secondsPerGuess) {
    return std::pow(10.0, log10Guesses) * secondsPerGuess;
}

std::string TimeWords(double seconds) {
    struct Unit {
        const char* name;
        double seconds;
    };
    static constexpr Unit kUnits[] = {
        {"year", 365.25 * 86400}, {"month", 365.25 * 86400 / 12},
        {"day", 86400},           {"hour", 3600},
        {"minute", 60},           {"second", 1},
    };
    if (!(seconds >= 1)) return "instantly";  // also NaN
    if (seconds >= 100 * kUnits[0].seconds) return "centuries";
    for (const Unit& unit : kUnits) {
        if (seconds < unit.seconds) continue;
        const auto count = static_cast<long long>(seconds / unit.seconds);
        return std::to_string(count) + " " + unit.name + (count == 1 ? "" : "s");
    }
    return "instantly";
}

}  // namespace zarvik::seal
