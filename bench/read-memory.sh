#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time and peak memory (maximum resident set) of `zarvik-cli read` of a 100-character message
# in 24-bit BMPs of 1, 12, 48 and 250 megapixels, beside `zarvik-cli --version`: the median of
# RUNS runs of each, with the range, the runs of all programs taken in turns. The pictures are
# noise rows with the message, hidden by hide, made tall as sparse files in a temporary folder
# (bench/make_big_pictures.py --tall), never kept, and in the page cache before the runs.
#
#   bench/read-memory.sh CLI [RUNS] [OTHER_CLI...]
#
# Each OTHER_CLI (another build, or tests/cli/zarvik_cli_whole, which decodes every picture
# whole) reads the same pictures in the same turns; every ratio is over CLI's --version. Pin
# it: taskset -c 2-3 bench/read-memory.sh ...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:?usage: $0 CLI [RUNS] [OTHER_CLI...]}")
runs=${2:-9}
shift $(($# >= 2 ? 2 : 1))
others=()
for other in "$@"; do others+=("$(realpath "$other")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

password=KEY2024
text=$(printf 'The quick brown fox jumps over the lazy dog; %.0s' 1 2 3 | head -c 100)
sizes=("1mp 1000 1000" "12mp 4000 3000" "48mp 8000 6000" "250mp 15811 15811")
for size in "${sizes[@]}"; do
  read -r name width height <<<"$size"
  # Sixteen rows of noise hold the message at level 5 for every width here.
  { printf 'P6\n%d 16\n255\n' "$width"; head -c $((width * 16 * 3)) /dev/urandom; } >"$work/noise.ppm"
  "$cli" hide "$work/noise.ppm" "$work/small.bmp" --password "$password" --level 5 \
    --text "$text" >/dev/null 2>&1 || { echo "hide could not make the $name picture" >&2; exit 1; }
  python3 "$here/make_big_pictures.py" --tall "$work/small.bmp" "$height" "$work/$name.bmp"
  got=$("$cli" read "$work/$name.bmp" --password "$password" 2>/dev/null)
  [ "$got" = "$text" ] || { echo "the $name picture does not read back" >&2; exit 1; }
done

# One line per run: program, what, seconds, kilobytes. The wall time is taken here, to the
# microsecond; the peak memory from time(1).
measure() {
  local program=$1 what=$2
  shift 2
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  printf '%s %s %s %s\n' "$program" "$what" \
    "$(awk "BEGIN { print $end - $start }")" "$(tail -n 1 "$work/time")" >>"$work/runs"
}
programs=("$cli" "${others[@]}")
# The files in the page cache first, as for a picture just saved or read.
for size in "${sizes[@]}"; do
  read -r name _ _ <<<"$size"
  cat "$work/$name.bmp" >/dev/null
done
: >"$work/runs"
for _ in $(seq "$runs"); do
  for p in "${!programs[@]}"; do
    [ "$p" -eq 0 ] && measure "$p" version "${programs[$p]}" --version
    for size in "${sizes[@]}"; do
      read -r name _ _ <<<"$size"
      measure "$p" "$name" "${programs[$p]}" read "$work/$name.bmp" --password "$password"
    done
  done
done

python3 - "$work/runs" "${programs[@]}" <<'PY'
import statistics
import sys
from collections import defaultdict

runs, programs = sys.argv[1], sys.argv[2:]
seconds = defaultdict(list)
kilobytes = defaultdict(list)
for line in open(runs):
    program, what, s, kb = line.split()
    seconds[program, what].append(float(s))
    kilobytes[program, what].append(int(kb))
# Every ratio is over the first program's --version, from the same turns.
version = statistics.median(seconds["0", "version"])
for p, program in enumerate(programs):
    print(program)
    for what in ("version", "1mp", "12mp", "48mp", "250mp"):
        s = seconds[str(p), what]
        kb = kilobytes[str(p), what]
        if not s:
            continue
        print(f"  {what:>8}: {statistics.median(s) * 1000:6.1f} ms ({min(s) * 1000:.1f}-{max(s) * 1000:.1f}), "
              f"{statistics.median(s) / version:5.2f}x --version; max RSS {statistics.median(kb) / 1024:6.1f} MB "
              f"({min(kb) / 1024:.1f}-{max(kb) / 1024:.1f})")
PY
