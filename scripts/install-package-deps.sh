#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that making and checking the .deb need, on top of what
# scripts/install-deps.sh installs for building: only those that are missing, so a second
# run costs nothing. Kept apart because the tests and CI never make the package.
set -euo pipefail

packages=(
  dpkg-dev          # dpkg-shlibdeps finds the package's runtime dependencies
  lintian           # checks the package against Debian's rules
  desktop-file-utils appstream
  librsvg2-bin      # rsvg-convert draws the icon's PNG sizes from its SVG
  debootstrap       # the fresh Debian that scripts/package-check.sh installs into
)

exec "$(dirname "$0")/apt-install-missing.sh" install-package-deps "${packages[@]}"
