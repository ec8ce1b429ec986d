#!/usr/bin/env bash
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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-package-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-package-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
