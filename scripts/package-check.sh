#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the package as a user of a fresh Debian 12 would: installs build/package/zarvik_*.deb
# with apt into a minimal Debian made with debootstrap (in a chroot, as root), and there asks
# both programs their version, hides a text and reads it back, validates the desktop entry,
# finds the icon and the manual pages, starts the window on a virtual display for a few
# seconds, and removes the package again. Run scripts/package.sh first; about 5 to 15 minutes.
# Prints each step; the last line is the verdict.
set -u
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package-check: needs root (for the chroot)" >&2; exit 2; }
debs=(build/package/zarvik_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "package-check: no build/package/zarvik_*.deb; run scripts/package.sh" >&2; exit 2; }
scripts/install-package-deps.sh

# A minimal Debian 12, made once and kept as a tar file, then unpacked afresh for each run.
base=${TMPDIR:-/tmp}/zarvik-package-base.tar
if [ ! -f "$base" ]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  b=$(mktemp -d "${TMPDIR:-/tmp}/zarvik-package-base.XXXXXX")
  debootstrap --variant=minbase bookworm "$b" ${mirror:+"$mirror"} >"$b.log" 2>&1 \
    || { echo "package-check: debootstrap failed, see $b.log"; exit 1; }
  cp /etc/apt/sources.list.d/debian.sources "$b/etc/apt/sources.list.d/" && rm -f "$b/etc/apt/sources.list"
  tar -C "$b" -cf "$base.part" . && mv "$base.part" "$base" && rm -rf "$b" "$b.log"
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/zarvik-package-check.XXXXXX")
tar -x -C "$root" -f "$base"
cp /etc/resolv.conf "$root/etc/"
cp "$deb" "$root/root/"
mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts"
cleanup() {
  umount "$root/dev/pts" "$root/proc" "$root/dev"
  # Removed only once nothing of the host is mounted inside any more.
  if grep -q " $root/" /proc/mounts; then
    echo "package-check: $root still has mounts; left in place"
  elif [ "${keep:-0}" -eq 0 ]; then
    rm -rf "$root"
  fi
}
trap cleanup EXIT

chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -s "$(basename "$deb")" <<'CHECK'
set -u
deb=/root/$1
failed=0
step() { echo "== $*"; }
fail() { echo "FAILED: $*"; failed=1; }
cd /root

step "apt install ./$(basename "$deb")"
apt-get update -qq
apt-get install -y -qq "./$(basename "$deb")" >apt.log 2>&1 || { tail -20 apt.log; fail "install"; }
dpkg-query -W -f='${Package} ${Version} ${Status}\n' zarvik

step "zarvik-cli --version; zarvik --version (no display)"
zarvik-cli --version || fail "zarvik-cli --version"
env -u DISPLAY zarvik --version || fail "zarvik --version"

step "hide and read a text"
# A 64 x 48 picture of one colour in the PPM format, whose header is a line of text: the
# fresh system has no picture tools. hide reads it as any picture and writes a 24-bit BMP.
{ printf 'P6\n64 48\n255\n'; printf '\200%.0s' $(seq $((64 * 48 * 3))); } > plain.ppm
zarvik-cli capacity plain.ppm --password KEY7 --level 2 || fail "capacity"
zarvik-cli hide plain.ppm secret.bmp --password KEY7 --level auto --text "Meet at noon" || fail "hide"
found=$(zarvik-cli read secret.bmp --password key7) || fail "read"
echo "read back: \"$found\""
[ "$found" = "Meet at noon" ] || fail "the text read back differs"

step "desktop entry, icon, metadata, manual pages, completion"
apt-get install -y -qq --no-install-recommends desktop-file-utils appstream man-db xvfb xauth >tools.log 2>&1 \
  || { tail -20 tools.log; fail "installing the checking tools"; }
ls /usr/share/applications/*.desktop
desktop-file-validate /usr/share/applications/*.desktop && echo "desktop-file-validate: clean" || fail "desktop entry"
grep -E '^(Exec|Icon|MimeType)=' /usr/share/applications/*.desktop
appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml || fail "metainfo"
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/zarvik.* || fail "icon $size"
done
man -w zarvik-cli || fail "man zarvik-cli"
man -w zarvik || fail "man zarvik"
man zarvik-cli 2>&1 | head -4
bash -c 'source /usr/share/bash-completion/completions/zarvik-cli
         COMP_WORDS=(zarvik-cli hide x.png --l); COMP_CWORD=3; _zarvik_cli
         echo "completion of \"zarvik-cli hide x.png --l\": ${COMPREPLY[*]}"' || fail "completion"

step "the window on a virtual display"
for args in "" "secret.bmp"; do
  xvfb-run -a timeout 5 zarvik $args >window.log 2>&1
  rc=$?
  cat window.log
  # 124: still running when timeout ended it, so the window had come up and stayed up.
  if [ $rc -eq 124 ]; then echo "zarvik $args: ran 5 s"; else fail "zarvik $args ended with $rc"; fi
done

step "apt remove --purge zarvik"
apt-get remove --purge -y -qq zarvik >remove.log 2>&1 || { tail remove.log; fail "remove"; }
left=$(ls /usr/bin/zarvik /usr/bin/zarvik-cli /usr/share/applications/*Zarvik* /usr/share/doc/zarvik 2>&1 | grep -v 'No such file')
[ -z "$left" ] && echo "removed cleanly" || fail "left behind: $left"
exit $failed
CHECK
rc=$?
# A failed run keeps its chroot to look into.
[ $rc -eq 0 ] || { keep=1; echo "chroot kept: $root"; }
if [ $rc -eq 0 ]; then echo "package-check: the package installs, works and removes on a fresh Debian 12"; else echo "package-check: FAILED"; fi
exit $rc
