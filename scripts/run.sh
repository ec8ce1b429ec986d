#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian machine, builds Zarvik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset run >/dev/null
cmake --build --preset run --target zarvik --parallel "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display here. Run the window inside a virtual one:" >&2
  echo "  xvfb-run -a build/run/app/zarvik" >&2
  exit 1
fi
exec build/run/app/zarvik
