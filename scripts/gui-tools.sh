#!/usr/bin/env bash
# The editor's tools and the settings end to end: starts the real qor under Xvfb and drives it with
# xdotool as a pupil and a teacher would. Code completion while typing ("r." narrowed by "bR", Enter),
# the settings dialog (font size and a password, stored in qor.set as a hash only), the lock after a
# restart (a wrong password, then the right one, then the password removed), and printing to a PDF file
# (the printer chosen once, the second print straight away), read back with pdftotext.
#   scripts/gui-tools.sh [path/to/qor]        (QOR_SMOKE_SHOTS=DIR keeps the screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
name=gui-tools
tools=(pdftotext)
# shellcheck source=scripts/gui-common.sh
source scripts/gui-common.sh "$@"
# The visible windows with exactly this title (compared whole, as some windows carry their title only
# where a name search does not look).
titled() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
  done
  return 0
}
window() { # the first such window, waited for up to $2 seconds (10); empty when it does not come
  local w
  for _ in $(seq $((${2:-10} * 10))); do
    w=$(titled "$1" | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
}
gone() { # true when no visible window with this title is left within two seconds
  for _ in $(seq 20); do
    [ -z "$(titled "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
click() { # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
start() {
  "$qor" "$work/prog.qor" >>"$work/qor.log" 2>&1 &
  pid=$!
  main=$(window 'QOR 1.5.9 - prog.qor' 30)
  [ -n "$main" ] || fail "kein Hauptfenster \"QOR 1.5.9 - prog.qor\""
  sleep 2.5 # the information window, then the settings are loaded
}
menu_file() { # "Datei", then that many times Up from its first item: 1 "Schließen", 2 "Einstellungen ...", 3 "Drucken ..."
  xdotool windowfocus "$main" 2>/dev/null || true
  click "$main" 22 8
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
  sleep 0.6
}
close_saved() { # "Schließen" on a saved program ends it without a question
  menu_file 1
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "das Programm hat sich nach \"Schließen\" nicht beendet"
  wait "$pid" || fail "qor endete mit Status $?"
  pid=
}

printf '// QOR 1.5 - Programm\r\nr: Rechteck\r\n' >"$work/prog.qor"
cd "$work"
start

# Completion: the program's check has run, so "r." lists the rectangle's members.
click "$main" 200 78
xdotool key End Return
xdotool type --delay 60 'r.'
sleep 0.8
[ -n "$(window QOR 3)" ] || fail "nach \"r.\" erscheint keine Vorschlagsliste"
shot 1-vorschlaege
xdotool type --delay 60 'bR'
xdotool key Return
sleep 0.3
gone QOR || fail "die Vorschlagsliste bleibt nach Enter offen"
xdotool key F2
sleep 0.8
grep -q '^r\.breite' "$work/prog.qor" || fail "Enter hat \"breite\" nicht eingesetzt: $(tail -1 "$work/prog.qor")"

# Settings: font size 14 and a password.
menu_file 2
settings=$(window Einstellungen)
[ -n "$settings" ] || fail "\"Einstellungen ...\" öffnet keinen Dialog"
for _ in 1 2 3 4; do click "$settings" 188 18; done
click "$settings" 300 305
xdotool type --delay 30 'geheim'
shot 2-einstellungen
click "$settings" 457 387
gone Einstellungen || fail "OK schließt den Einstellungsdialog nicht"
grep -q '\[Schriftgroesse\] 14 ' qor.set || fail "qor.set hält die Schriftgröße 14 nicht: $(cat qor.set)"
grep -q '^\[pass\]\[\$argon2id\$' qor.set || fail "das Passwort steht nicht als Hash in qor.set"
grep -q geheim qor.set && fail "das Passwort steht lesbar in qor.set"
close_saved

# After a restart the dialog is locked.
start
menu_file 2
prompt=$(window 'Bitte geben Sie das Passwort ein:')
[ -n "$prompt" ] || fail "der Dialog ist nach dem Neustart nicht gesperrt"
xdotool type --delay 30 'falsch'
xdotool key Return
message=$(window 'Meldung:')
[ -n "$message" ] || fail "ein falsches Passwort bringt keine Meldung"
shot 3-falsch
xdotool key Return
gone 'Meldung:' || fail "die Meldung schließt nicht"
menu_file 2
[ -n "$(window 'Bitte geben Sie das Passwort ein:')" ] || fail "die Passwortabfrage kommt nicht wieder"
xdotool type --delay 30 'geheim'
xdotool key Return
settings=$(window Einstellungen)
[ -n "$settings" ] || fail "das richtige Passwort öffnet den Dialog nicht"
# Emptying the password field takes the lock away.
click "$settings" 300 305
xdotool key BackSpace
click "$settings" 457 387
gone Einstellungen || fail "OK schließt den Einstellungsdialog nicht"
grep -q '^\[pass\]\[[0-9a-f]\{10\}\]' qor.set || fail "ohne Passwort steht nicht das verschlüsselte \"Keins\" in qor.set"
menu_file 2
[ -n "$(window Einstellungen)" ] || fail "ohne Passwort öffnet der Dialog nicht sofort"
xdotool key Escape
sleep 0.3

# Printing: the first "Drucken" asks for the printer (here a PDF file), the second prints at once. A
# machine with a printer of its own would print there at once, so the check needs one without.
if command -v lpstat >/dev/null && lpstat -d 2>/dev/null | grep -q ': '; then
  echo "gui-tools: Drucken übersprungen (Standarddrucker vorhanden)"
  close_saved
  echo "gui-tools: ok"
  exit 0
fi
menu_file 3
print=$(window 'Drucken...')
[ -n "$print" ] || fail "\"Drucken ...\" öffnet keinen Dialog"
click "$print" 23 25 # "Zeilennummern drucken"
click "$print" 207 155
setup=$(window Druckereinrichtung)
[ -n "$setup" ] || fail "ohne Drucker fragt \"Drucken\" nicht nach dem Drucker"
click "$setup" 226 118
xdotool key ctrl+a
xdotool type --delay 10 "$work/druck.pdf"
shot 4-drucker
click "$setup" 243 159
for _ in $(seq 30); do [ -s druck.pdf ] && break; sleep 0.1; done
[ -s druck.pdf ] || fail "es wurde kein PDF gedruckt"
pdftotext -layout druck.pdf - | grep -q '^ *1: r: Rechteck' || fail "das PDF zeigt die erste Zeile nicht mit Nummer"
pdftotext -layout druck.pdf - | grep -q '^ *2: r\.breite' || fail "das PDF zeigt die zweite Zeile nicht"
rm druck.pdf
menu_file 3
print=$(window 'Drucken...')
click "$print" 207 155
for _ in $(seq 30); do [ -s druck.pdf ] && break; sleep 0.1; done
[ -s druck.pdf ] || fail "der zweite Druck ging nicht sofort auf den gewählten Drucker"
close_saved
echo "gui-tools: ok"
