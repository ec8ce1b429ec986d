#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zarvik-cli against steghide, as whole processes measured side by side in one run, on the
# same 12-megapixel 24-bit BMP with a 1 KB text. `cat` of the picture stands beside them:
# the floor for any tool that reads the file.
#
#   bench/cli-vs-steghide.sh [BUILD_DIR] [RUNS]
#
# Builds zarvik-cli optimised in BUILD_DIR (default build/cli-bench) and installs steghide
# and hyperfine from Debian's packages when they are missing. steghide runs with its
# defaults (it compresses and encrypts what it hides); both tools overwrite their output.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/cli-bench}
runs=${2:-20}

scripts/apt-install-missing.sh cli-vs-steghide steghide hyperfine

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZARVIK_BENCH=OFF >/dev/null
cmake --build "$build" --target zarvik-cli --parallel 2 >/dev/null
cli=$(realpath "$build/cli/zarvik-cli")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

password=KEY2024

# 4000 x 3000 pixels of noise, made a 24-bit BMP (what steghide takes) by zarvik-cli itself:
# the noise comes as a PPM, whose header is a line of text, and hide saves it as a BMP with a
# character hidden in it, which the runs below overwrite.
cover=$work/cover.bmp
{ printf 'P6\n4000 3000\n255\n'; head -c $((4000 * 3000 * 3)) /dev/urandom; } >"$work/noise.ppm"
"$cli" hide "$work/noise.ppm" "$cover" --password "$password" --level 1 --text . >/dev/null 2>&1 \
  || { echo "zarvik-cli could not make the cover" >&2; exit 1; }
rm "$work/noise.ppm"
head -c 768 /dev/urandom | base64 -w 0 >"$work/secret.txt"

steg_embed=(steghide embed -cf "$cover" -ef "$work/secret.txt" -sf "$work/steghide.bmp" -p "$password" -f -q)
steg_extract=(steghide extract -sf "$work/steghide.bmp" -p "$password" -xf "$work/steghide.txt" -f -q)
hide=("$cli" hide "$cover" "$work/zarvik.bmp" --password "$password" --level auto --text-file "$work/secret.txt")
read_=("$cli" read "$work/zarvik.bmp" --password "$password")

# Both must give the text back before their times mean anything.
"${steg_embed[@]}" && "${steg_extract[@]}"
cmp -s "$work/secret.txt" "$work/steghide.txt" || { echo "steghide did not give the text back" >&2; exit 1; }
"${hide[@]}" >/dev/null && "${read_[@]}" >"$work/zarvik.txt" 2>/dev/null
cmp -s "$work/secret.txt" "$work/zarvik.txt" || { echo "zarvik-cli did not give the text back" >&2; exit 1; }

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); cover $(stat -c %s "$cover") bytes, text $(stat -c %s "$work/secret.txt") bytes"
hyperfine -N --warmup 3 --runs "$runs" --style basic --export-csv "$work/times.csv" \
  -n "steghide embed" "${steg_embed[*]}" \
  -n "zarvik-cli hide" "${hide[*]}" \
  -n "steghide extract" "${steg_extract[*]}" \
  -n "zarvik-cli read" "${read_[*]}" \
  -n "cat" "cat $cover"

# Per command: the median wall time and the mean CPU time (user + system, as hyperfine
# measures them), then the ratios the targets are about. On a busy machine wall time
# swings with the others' load; CPU time shows the work each tool does.
awk -F, 'NR > 1 { wall[$1] = $4; cpu[$1] = $5 + $6 }
  END {
    printf "\n%-18s %13s %12s\n", "command", "median wall ms", "mean CPU ms"
    for (c in wall) printf "%-18s %13.1f %12.1f\n", c, wall[c] * 1000, cpu[c] * 1000
    split("hide embed read extract", pair, " ")
    for (i = 1; i <= 4; i += 2) {
      ours = "zarvik-cli " pair[i]; theirs = "steghide " pair[i + 1]
      w = wall[theirs] / wall[ours]; t = cpu[theirs] / cpu[ours]
      printf "\n%s against %s: %.1f x faster in wall time, %.1f x in CPU time (goal 4 x wall and 6 x CPU: %s)",
        ours, theirs, w, t, (w >= 4 && t >= 6 ? "met" : "missed")
    }
    printf "\nagainst cat of the file (wall): hide %.1f x, read %.1f x, steghide embed %.1f x, steghide extract %.1f x\n",
      wall["zarvik-cli hide"] / wall["cat"], wall["zarvik-cli read"] / wall["cat"],
      wall["steghide embed"] / wall["cat"], wall["steghide extract"] / wall["cat"]
  }' "$work/times.csv"
