#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographs from Debian's wallpaper packages written for messengers and passed through
# simulated channels: the bytes that come back bit-exact through each, the PSNR against a
# plain JPEG of the same size and quality, the change in the flattest tenth of the blocks,
# and the hide and read times for a 12 MP picture beside cjpeg and djpeg's.
#
#   bench/messenger-photos.sh BUILD_DIR
#
# BUILD_DIR holds bench/zarvik_messenger_measure. Not part of the tests: it takes minutes.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  sed -n '3,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
build=$1
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/apt-install-missing.sh" messenger-photos \
  plasma-workspace-wallpapers mate-backgrounds libjpeg-turbo-progs

# Photographs, not renders: every JPEG photograph of the two packages (Plasma's Autumn is a
# low-polygon drawing, left out).
photos=()
for name in Aqua Blinds Dune FreshFlower Garden GreenMeadow LadyBird RainDrops Storm TwoWings \
  Wood YellowFlower; do
  photos+=("/usr/share/backgrounds/mate/nature/$name.jpg")
done
for name in BytheWater ColdRipple ColorfulCups DarkestHour EveningGlow FallenLeaf Grey \
  Kite OneStandsOut Path summer_1am; do
  photos+=("/usr/share/wallpapers/$name/contents/images/2560x1600.jpg")
done
out=$(mktemp -d "${TMPDIR:-/tmp}/zarvik-messenger.XXXXXX")
trap 'rm -rf "$out"' EXIT

# Three runs at a time, each over every third photograph: each takes a core or two.
for i in 0 1 2; do
  group=()
  for ((j = i; j < ${#photos[@]}; j += 3)); do group+=("${photos[$j]}"); done
  "$build/bench/zarvik_messenger_measure" "${group[@]}" >"$out/$i.txt" &
done
wait
cat "$out"/[012].txt

echo
"$build/bench/zarvik_messenger_measure" --time "$out" "${photos[12]}" | tee "$out/times.txt"
# The same 12 MP picture through libjpeg's own programs, best of three.
best() {
  local best=999
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { d = e - s; print (d < b) ? d : b }')
  done
  echo "$best"
}
cjpeg_s=$(best cjpeg -quality 85 -outfile "$out/photo.jpg" "$out/photo.ppm")
djpeg_s=$(best djpeg -outfile "$out/back.ppm" "$out/photo.jpg")
printf 'cjpeg %.3f s, djpeg %.3f s (12 MP)\n' "$cjpeg_s" "$djpeg_s"
# Ours beside theirs, Argon2id left out (it is the seal's, and the same for any size).
awk -v c="$cjpeg_s" -v d="$djpeg_s" '
  /^hide/ { gsub(/[(]/, ""); printf "hide: %.1f times cjpeg\n", $4 / c }
  /^read/ { line = $0; sub(/^read /, "", line); sub(/:.*/, "", line)
            for (i = 1; i <= NF; i++) if ($i == "without") t = $(i - 2)
            gsub(/[(]/, "", t); printf "read %s: %.2f times djpeg\n", line, t / d }
' "$out/times.txt"
