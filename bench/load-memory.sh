#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (maximum resident set) of zarvik-cli loading the largest pictures: a
# 250-megapixel float TIFF and a 20000 x 12500 BMP, from a file and from standard input. Made in a temporary folder, never kept.
# Usage: bench/load-memory.sh path/to/zarvik-cli
set -euo pipefail
cli=${1:?usage: $0 path/to/zarvik-cli}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 "$(dirname "$0")/make_big_pictures.py" "$folder"
for picture in "$folder"/float-250mp.tif "$folder"/wide-20000x12500.bmp; do
  status=0
  /usr/bin/time -f '%M' -o "$folder/peak" "$cli" capacity "$picture" -p K7 -l 1 \
    >"$folder/out" 2>"$folder/err" || status=$?
  printf '%s: exit %s, peak %s MB\n' "$(basename "$picture")" "$status" \
    "$(( $(tail -n 1 "$folder/peak") / 1024 ))"
  sed 's/^/  /' "$folder/out" "$folder/err"
done
# The same BMP through a pipe: the stream's bytes are held while the picture is decoded.
cat "$folder"/wide-20000x12500.bmp |
  /usr/bin/time -f '%M' -o "$folder/peak" "$cli" capacity - -p K7 -l 1 >"$folder/out" 2>&1 || true
printf 'wide-20000x12500.bmp from standard input: peak %s MB\n' \
  "$(( $(tail -n 1 "$folder/peak") / 1024 ))"
