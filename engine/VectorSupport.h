// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarvik {

// The widest vector instructions that the hot loops may use here. Each loop is built for
// each width and picks one at run time, so the program runs on any x86-64 processor and
// fast on a new one.
//
// For tests, ZARVIK_NO_SSSE3=1 in the environment holds every loop to the baseline (as if
// the processor had nothing beyond SSE2) and ZARVIK_NO_AVX512=1 to AVX2 at most, so that
// each path is checked on a processor that has them all.
enum class Vectors { Baseline, Avx2, Avx512 };

// Read once, as a program must not change its mind halfway through a picture.
Vectors UsableVectors();

}  // namespace zarvik
