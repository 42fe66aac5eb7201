#!/usr/bin/env bash
# The start of "qor examples/haus.qor" until the main window's editor has painted, under Xvfb:
# the program's own figure (from main() on) and the whole process (launch to exit right after the
# paint), each the median of 11 starts.   bench/gui/startup.sh [path/to/qor]
set -euo pipefail
cd "$(dirname "$0")/../.."
qor=$(realpath "${1:-build/src/app/qor}")
if [ -z "${QOR_BENCH_INSIDE:-}" ]; then
  export QOR_BENCH_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$qor"
fi
export QT_QPA_PLATFORM=xcb QOR_STARTUP_PROBE=1
inside=()
whole=()
for _ in $(seq 11); do
  t0=$(date +%s%N)
  line=$("$qor" examples/haus.qor 2>&1 >/dev/null | grep 'erstes Bild' || true)
  t1=$(date +%s%N)
  [ -n "$line" ] || { echo "startup: keine Meldung vom Programm" >&2; exit 1; }
  inside+=("$(echo "$line" | sed 's/.*nach \([0-9.]*\) ms/\1/')")
  whole+=("$(( (t1 - t0) / 1000000 ))")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 6p; }
echo "Start bis zum ersten Bild (ab main): $(median "${inside[@]}") ms"
echo "ganzer Prozess (Start bis Ende nach dem ersten Bild): $(median "${whole[@]}") ms"
