#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How many photographs a standard detector (SPA, flag above 0.05) flags, clean and after
# hiding at level 1 with half of what fits, with replacement and with matching; and how
# closely our SPA agrees with bench/spa-check.py's on the same pixels.
#
#   bench/detect-photos.sh BUILD_DIR PHOTO...
#
# BUILD_DIR holds bench/zarvik_detect_measure (a build with Qt). The photographs that
# Debian's python3-skimage ships are a good set:
#   bench/detect-photos.sh build/test /usr/lib/python3/dist-packages/skimage/data/{astronaut,...}.png
# Python with numpy: $PYTHON, or /usr/bin/python3 (Debian's, with python3-numpy).
set -euo pipefail

if [[ $# -lt 2 ]]; then
  sed -n '3,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-/usr/bin/python3}
out=$(mktemp -d "${TMPDIR:-/tmp}/zarvik-detect.XXXXXX")
trap 'rm -rf "$out"' EXIT

"$build/bench/zarvik_detect_measure" "$out" "$@" >"$out/ours.tsv"

echo "picture	way	SPA red	green	blue	RS red	green	blue	chi-square p	flagged	read back"
awk -F'\t' -v OFS='\t' '{ print $1, $2, $3, $4, $5, $9, $10, $11, $12, $13, $14 }' "$out/ours.tsv"
echo
awk -F'\t' '
  { n[$2]++; flagged[$2] += $13; unread += ($14 == 0) }
  END {
    printf "flagged: clean %d of %d, replacement %d of %d, matching %d of %d\n",
      flagged["clean"], n["clean"], flagged["replacement"], n["replacement"],
      flagged["matching"], n["matching"]
    printf "read back: %d of %d hidden texts\n", n["replacement"] + n["matching"] - unread,
      n["replacement"] + n["matching"]
  }' "$out/ours.tsv"
echo
echo "SPA by bench/spa-check.py (red, green, blue) and the largest difference from ours:"
"$python" "$here/spa-check.py" --compare "$out/ours.tsv" "$out"
