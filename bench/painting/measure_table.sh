#!/usr/bin/env bash
# The whole-command table of the drawing benchmarks: each figure program under "qor run", side by
# side (farm-bench --vs) with the same loop of plain Integer assignments, which the target compares
# with (within 3 times). With a second binary (an older build) its figures for the same programs
# follow, one run each, for the before-and-after table; the 20,000-step walk is left out there.
#   bench/painting/measure_table.sh [QOR] [OLD_QOR]
set -euo pipefail
cd "$(dirname "$0")/programs"
qor=$(realpath "${1:-../../../build/src/app/qor}")
old=${2:-}
export QT_QPA_PLATFORM=offscreen
for program in rechteck_20000 turtle_1000 turtle_2000 turtle_4000 turtle_20000; do
  baseline=integer_${program#*_}
  [ -f "$baseline.qor" ] || baseline=integer_20000
  echo "== $program (against $baseline)"
  farm-bench -n 5 --vs "$qor run $baseline.qor" -- "$qor" run "$program.qor" | grep -E "wall|cpu s|ratio|exit"
done
if [ -n "$old" ]; then
  old=$(realpath "$old")
  for program in rechteck_20000 turtle_1000 turtle_2000 turtle_4000; do
    echo "== $program, older build"
    farm-bench -n 1 --warmup 0 --timeout 600 -- "$old" run "$program.qor" | grep -E "wall|cpu s|exit"
  done
fi
