#!/usr/bin/env bash
# On screen, under Xvfb: the 4,000-step walk at the desktop program's top speed, side by side with
# Python's turtle module (speed(0), delay(0); Debian python3-tk) in the same run, RUNS times each.
# QOR's time runs from F9 until the drawing window's picture stops changing, read from screenshots
# taken every 50 ms or so (the last change is the end; the resolution is about a tenth of a second).
#   bench/painting/on_screen.sh [QOR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
qor=$(realpath "${1:-$here/../../build/src/app/qor}")
runs=${2:-3}
if [ -z "${QOR_ON_SCREEN_INSIDE:-}" ]; then
  export QOR_ON_SCREEN_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$qor" "$runs"
fi
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/programs/turtle_4000_on_screen.qor" "$work/walk.qor"

qor_once() {
  "$qor" "$work/walk.qor" >"$work/qor.log" 2>&1 &
  local pid=$! main drawing start last prev="" same=0 hash
  main=$(xdotool search --sync --name '^QOR 1\.5\.9 - ' | head -1)
  sleep 2.5 # the information window
  xdotool mousemove --window "$main" 60 33 click 1 # "Programm starten ..."
  sleep 0.6
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
  start=$(date +%s.%N)
  xdotool key F9
  drawing=$(xdotool search --sync --name '^Spirale' | head -1)
  last=$start
  while [ $same -lt 4 ]; do
    hash=$(import -window "$drawing" png:- 2>/dev/null | md5sum)
    if [ "$hash" = "$prev" ]; then same=$((same + 1)); else same=0; last=$(date +%s.%N); fi
    prev=$hash
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "qor on screen: $(echo "$last - $start" | bc) s"
}

for _ in $(seq "$runs"); do
  qor_once
  python3 "$here/programs/turtle_4000_on_screen.py"
done
