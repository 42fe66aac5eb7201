#!/usr/bin/env bash
# struktogramm.sh QOR DIR WORKDIR: "qor struktogramm" on the programs in DIR, with the pictures it
# writes looked into: their number and names, their size, the texts of the SVG pictures.
set -u
qor=$1 dir=$2 work=$3/struktogramm
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect STATUS ERRTEXT ARGS...: the exit status, and a text that stderr contains ("" for none).
expect() {
    local status=$1 text=$2
    shift 2
    "$qor" struktogramm "$@" > "$work/out" 2> "$work/err"
    local got=$?
    [[ $got == "$status" ]] || fail "qor struktogramm $* gave $got, expected $status: $(cat "$work/err")"
    [[ -z $text ]] || grep -qF -- "$text" "$work/err" || fail "qor struktogramm $*: stderr lacks \"$text\""
}

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    read -r a b c d e f g h <<< "$bytes"
    echo "$(( (a << 24) | (b << 16) | (c << 8) | d )) $(( (e << 24) | (f << 16) | (g << 8) | h ))"
}

# One picture for the main program, one for its method, none more.
expect 0 "" --png "$work/alle" "$dir/alle_bloecke.qor"
[[ -f $work/alle.png && -f $work/alle-2.png && ! -e $work/alle-3.png ]] || fail "PNG files: $(ls "$work")"
read -r width height <<< "$(png_size "$work/alle.png")"
(( width > 200 && width < 600 && height > 250 && height < 800 )) || fail "alle.png is $width x $height"
read -r width2 height2 <<< "$(png_size "$work/alle-2.png")"
(( height2 < height )) || fail "the method's picture ($height2) is not smaller than the main one's ($height)"

expect 0 "" --svg "$work/alle" "$dir/alle_bloecke.qor"
for text in 'Hauptprogramm' 'x &gt; 3 und x &lt; 100' 'wahr' 'falsch' 'solange x &lt; 10' 'bis i &gt;= 10' \
    'für r' 'zeichneHaus(3)'; do
    grep -qF -- "$text" "$work/alle.svg" || fail "alle.svg lacks $text"
done
grep -qF 'methode zeichneHaus(n: Integer)' "$work/alle-2.svg" || fail "alle-2.svg lacks the method's head"
grep -qF 'wiederhole (n) mal' "$work/alle-2.svg" || fail "alle-2.svg lacks the loop"

# A program whose blocks do not close: the pictures up to the fault, the place on stderr, status 1.
expect 1 "Zeile 5, Spalte 3: *solange ohne solange. Das Struktogramm endet dort." --svg "$work/kaputt" "$dir/kaputt.qor"
grep -qF 'x := 0' "$work/kaputt.svg" || fail "kaputt.svg lacks what comes before the fault"
grep -qF 'x := 5' "$work/kaputt.svg" && fail "kaputt.svg shows what comes after the fault"

# Wrong calls and files: status 2.
expect 2 "Aufruf: qor struktogramm" "$dir/alle_bloecke.qor"
expect 2 "nur eines von --png und --svg" --png "$work/a" --svg "$work/b" "$dir/alle_bloecke.qor"
expect 2 "keinen Ordner" --png "$work" "$dir/alle_bloecke.qor"
expect 2 "fehlt ein Wert" "$dir/alle_bloecke.qor" --svg
expect 2 "konnte nicht geöffnet werden" --png "$work/x" "$dir/fehlt.qor"
expect 2 "kann nicht geschrieben werden" --png "$work/kein/ordner/bild" "$dir/alle_bloecke.qor"

exit $failed
