#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the icon's PNG sizes from package/icons/zarvik.svg, for desktops that take no SVG.
# The PNGs are committed, so building and installing need no SVG renderer; run this after
# changing the SVG and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-package-deps.sh
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "package/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" package/icons/zarvik.svg -o "package/icons/${size}x${size}/zarvik.png"
done
