// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace zarvik::detect {

// How often each value 0 to 255 occurs in one channel (or several added up).
using Histogram = std::array<std::int64_t, 256>;

// The chi-square attack (Westfeld and Pfitzmann). Overwriting lowest bits with message bits
// evens out the counts of each pair of values 2k and 2k+1. The test compares the count of
// 2k with the pair's mean,
//   chi² = sum over k of (n(2k) - m(k))² / m(k),   m(k) = (n(2k) + n(2k+1)) / 2,
// over the pairs whose mean is at least 5 (fewer make the test unreliable), with one degree
// of freedom less than such pairs. The result is the probability of embedding,
// p = 1 - F(chi²), F the chi-square distribution function: near 1 where the pairs are as
// even as a message makes them, near 0 where they are as uneven as a picture's. 0 where
// fewer than two pairs count.
double ChiSquareP(const Histogram& histogram);

// The upper regularised incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), for a > 0 and
// x >= 0: 1 - F(2x) for a chi-square distribution of 2a degrees of freedom.
double UpperGammaQ(double a, double x);

}  // namespace zarvik::detect
