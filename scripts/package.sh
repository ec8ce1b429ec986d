#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package build/package/zarvik_VERSION_ARCH.deb from an optimised build,
# then checks it: the desktop entry, the AppStream metadata, and lintian (errors fail the
# run; warnings are listed). scripts/package-check.sh then tries it on a fresh Debian.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-package-deps.sh

build=build/package-build
out=$PWD/build/package
# Debian's own build flags, all its hardening included (fortified functions, stack
# protector, relocations read-only and bound at start), as lintian expects of a package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build --preset package --parallel "$(nproc)"

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/zarvik_*.deb)

# What the package installs, checked where it lands.
staged=$(mktemp -d)
trap 'rm -rf "$staged"' EXIT
dpkg-deb -x "$deb" "$staged"
desktop-file-validate "$staged"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$staged"/usr/share/metainfo/*.metainfo.xml

echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Depends Recommends
echo "== lintian"
lintian --fail-on error --info "$deb"
echo "lintian: no errors"
