#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian machine, checks the sources' form, builds Zarvik and runs every test
# twice: once as a normal build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/lint.sh

jobs=$(nproc)
for preset in test sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -DZARVIK_WERROR=ON
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
  if [ "$preset" = test ]; then scripts/lint.sh build/test; fi
done
