#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/window.png: the window with a picture loaded and a text applied, on a virtual X
# display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset shot >/dev/null
cmake --build --preset shot --target zarvik_window_shot --parallel "$(nproc)"
mkdir -p docs
picture=$(mktemp --suffix=.png)
trap 'rm -f "$picture"' EXIT
QT_QPA_PLATFORM=offscreen build/shot/tests/ui/zarvik_window_shot --make-sample "$picture"
xvfb-run -a -s "-screen 0 640x800x24" build/shot/tests/ui/zarvik_window_shot --apply 1 "$picture" docs/window.png
echo "wrote docs/window.png"
