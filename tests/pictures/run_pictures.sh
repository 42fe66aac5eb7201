#!/usr/bin/env bash
# run_pictures.sh QOR PNG_CHECK BASE PIXELS WORKDIR: runs "qor run ARGS --png WORKDIR/NAME BASE.qor"
# (ARGS from BASE.args when it exists; WORKDIR/NAME is WORKDIR/ followed by the text of BASE.prefix
# when that file exists), checks the exit status against BASE.status (0 when absent)
# and, when BASE.err exists, that stderr contains each of its lines; then checks the pictures
# against PIXELS with png_check.
set -u
source "$(dirname "$0")/../support/expectations.sh"
qor=$1 check=$2 base=$3 pixels=$4 work=$5
name=$(basename "$base")
prefix=$work/$name
if [[ -f $base.prefix ]]; then prefix=$work/$(tr -d '[:space:]' < "$base.prefix"); fi
args=()
if [[ -f $base.args ]]; then read -r -a args < "$base.args"; fi

mkdir -p "$work"
rm -f "$prefix.png" "$prefix"-*.png
out=$work/$name.stdout err=$work/$name.stderr
"$qor" run "${args[@]}" --png "$prefix" "$base.qor" > "$out" 2> "$err"
status=$?

failed=0
check_run "$base" "$status" "$err" || failed=1
"$check" "$prefix" "$pixels" || failed=1
if [[ $failed != 0 ]]; then
    echo "--- stdout:"
    cat "$out"
    echo "--- stderr:"
    cat "$err"
fi
exit $failed
