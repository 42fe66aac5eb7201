#!/usr/bin/env bash
# The desktop program end to end: starts the real qor with a small program under Xvfb, drives it with
# xdotool (Programm starten, Schritt, the caption of an unnamed drawing window without coordinates,
# Start, Pause from the drawing window, Stop, Programm bearbeiten, a typed change, F2) and checks by
# screenshots and by the saved file that the run happened: the cyan current line moves, the drawing
# window shows the red figure, the file holds the change.
#   scripts/gui-smoke.sh [path/to/qor]        (QOR_SMOKE_SHOTS=DIR keeps the screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
name=gui-smoke
tools=(convert python3)
# shellcheck source=scripts/gui-common.sh
source scripts/gui-common.sh "$@"

# The program: a window, a red square, an endless loop that moves it (code page 1252: \xfc is ü).
printf '// QOR 1.5 - Programm\r\nbild: Fenster\r\nbild.name := '"'"'Smoke'"'"'\r\nr: Rechteck\r\nr.eckenSetzen(0 - 50, 50, 50, 0 - 50)\r\nr.f\xfcllfarbe := rot\r\nbild.zeichne(r)\r\nwiederhole immer\r\n  r.verschieben(1, 0)\r\n  r.verschieben(0 - 1, 0)\r\n*wiederhole\r\n' >"$work/prog.qor"

cd "$work"
"$qor" "$work/prog.qor" >"$work/qor.log" 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --name '^QOR 1\.5\.9 - prog\.qor$' | head -1 || true)
[ -n "$main" ] || fail "kein Hauptfenster mit dem Titel \"QOR 1.5.9 - prog.qor\""
sleep 2.5 # the information window shows for two seconds on top of the main window

# The mean row of the cyan pixels (0,255,255) in the editor area of the main window (left 600 × 520
# pixels of the screen), or -1 when there are none.
cyan_row() {
  convert "$shots/$1.png" -crop 600x520+0+0 +repage -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
w = 600
rows = [i // (3 * w) for i in range(0, len(data), 3) if data[i:i + 3] == b"\x00\xff\xff"]
print(sum(rows) // len(rows) if len(rows) > 50 else -1)'
}
# The number of pure red pixels in a window.
red_pixels() {
  import -window "$1" -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == b"\xff\x00\x00"))'
}
key() {
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
  xdotool key "$1"
  sleep "${2:-0.4}"
}
click_tool_button() { # the button at the tool row's left: "Programm starten ..." or "Programm bearbeiten"
  xdotool mousemove --window "$main" 60 33 click 1
  sleep 0.6
}

click_tool_button
shot 1-gestartet
first=$(cyan_row 1-gestartet)
[ "$first" -ge 0 ] || fail "nach \"Programm starten ...\" ist keine Zeile cyan markiert"

key F8
shot 2-schritt
second=$(cyan_row 2-schritt)
[ "$second" -gt "$first" ] || fail "Schritt hat die cyan Zeile nicht weiterbewegt ($first -> $second)"

# The first step opened the drawing window, whose name is not set yet: without the coordinate display
# its caption is empty (the pop-up menu's first item is "Koordinatenanzeige").
unnamed=$(xdotool search --onlyvisible --name '^Zeichenfenster$' | head -1)
[ -n "$unnamed" ] || fail "kein Zeichenfenster \"Zeichenfenster\" nach dem ersten Schritt"
xdotool mousemove --window "$unnamed" 100 100 click 3
sleep 0.4
xdotool key Down Return
sleep 0.4
caption=$(xdotool getwindowname "$unnamed")
[ -z "$caption" ] || fail "ohne Koordinatenanzeige und Namen zeigt das Zeichenfenster \"$caption\""

for _ in 1 2 3 4 5; do key F8 0.2; done
drawing=$(xdotool search --name '^Smoke' | head -1)
[ -n "$drawing" ] || fail "kein Zeichenfenster \"Smoke\""
red=$(red_pixels "$drawing")
[ "$red" -gt 5000 ] || fail "das Zeichenfenster zeigt das rote Quadrat nicht ($red rote Pixel)"
import -window "$drawing" "$shots/3-zeichenfenster.png"

key F9 1.5
# Pause from the drawing window: the run's keys act wherever the pupil watches the figures.
xdotool windowfocus --sync "$drawing" 2>/dev/null || xdotool windowfocus "$drawing"
xdotool key F10
sleep 0.4
shot 4-pause
paused=$(cyan_row 4-pause)
[ "$paused" -gt "$second" ] || fail "Pause markiert keine Zeile in der Schleife ($paused)"

key F11
shot 5-stop
stopped=$(cyan_row 5-stop)
[ "$stopped" -eq "$first" ] || fail "Stop ist nicht an den Anfang zurückgekehrt ($stopped statt $first)"

click_tool_button
shot 6-bearbeiten
[ "$(cyan_row 6-bearbeiten)" -eq -1 ] || fail "nach \"Programm bearbeiten\" ist noch eine Zeile markiert"
xdotool mousemove --window "$main" 200 62 click 1
sleep 0.3
xdotool key Home
xdotool type --delay 30 '// geaendert'
xdotool key Return
sleep 0.3
key F2 0.8
grep -q '// geaendert' "$work/prog.qor" || fail "die Änderung steht nicht in der gespeicherten Datei"
head -c 21 "$work/prog.qor" | grep -q '^// QOR 1.5 - Programm' || fail "die gespeicherte Datei hat keinen Kopf"
shot 7-gespeichert

# "Datei" → "Schließen" (the last item); the saved program closes without a question.
xdotool mousemove --window "$main" 22 8 click 1
sleep 0.4
xdotool key Up Return
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "das Programm hat sich nach \"Schließen\" nicht beendet"; fi
wait "$pid" || fail "qor endete mit Status $?"
pid=
echo "gui-smoke: ok (cyan Zeile $first -> $second -> $paused -> $stopped, $red rote Pixel)"
