#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Zarvik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZARVIK_BENCH=OFF >/dev/null
cmake --build build/run --target zarvik --parallel "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display here. Run the window inside a virtual one:" >&2
  echo "  xvfb-run -a build/run/app/zarvik" >&2
  exit 1
fi
exec build/run/app/zarvik
