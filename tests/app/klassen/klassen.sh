#!/usr/bin/env bash
# klassen.sh QOR WORKDIR: "qor klassen" as a table of calls with their status and texts.
set -u
qor=$1 work=$2/klassen
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each row: the arguments | the status | a line stdout holds ("" for none) | a text stderr holds ("" for
# an empty stderr). Lines are compared whole, with their indentation.
cases=(
    "|0|RECHTECK|"
    "|0|  füllfarbe: FARBE|"
    # The colour's attributes below the attribute that holds it, reversed, umlauts as UTF-8.
    "|0|    grün: Integer|"
    "|0|  verschieben(x-Verschiebung: Integer,y-Verschiebung: Integer)|"
    "|0|  gitterein( )|"
    "--markdown|0|## FARBE|"
    "--markdown|0|### Methoden|"
    "--markdown|0|  - \`grün: Integer\`|"
    "--markdown|0|- \`zeichne(Figur: FIGUR)\`|"
    "--help|0|Aufruf: qor klassen [--markdown]|"
    "--farbe|2||qor klassen: unerwartetes Argument \"--farbe\""
    "--markdown datei.qor|2||qor klassen: unerwartetes Argument \"datei.qor\""
)
for row in "${cases[@]}"; do
    IFS='|' read -r args status line errtext <<< "$row"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    "$qor" klassen $args > "$work/out" 2> "$work/err"
    got=$?
    [[ $got == "$status" ]] || fail "qor klassen $args gave $got, expected $status"
    if [[ -n $line ]]; then
        grep -qxF -- "$line" "$work/out" || fail "qor klassen $args: no line \"$line\""
    elif [[ -s $work/out ]]; then
        fail "qor klassen $args wrote to stdout: $(head -3 "$work/out")"
    fi
    if [[ -n $errtext ]]; then
        grep -qF -- "$errtext" "$work/err" || fail "qor klassen $args: stderr lacks \"$errtext\": $(cat "$work/err")"
    elif [[ -s $work/err ]]; then
        fail "qor klassen $args wrote to stderr: $(cat "$work/err")"
    fi
done

# The plain text starts with the factory's first class.
[[ $("$qor" klassen | head -1) == RECHTECK ]] || fail "the first class is not RECHTECK"

exit $failed
