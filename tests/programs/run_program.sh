#!/usr/bin/env bash
# run_program.sh QOR BASE WORKDIR: runs "qor run ARGS BASE.qor" and compares stdout with BASE.out
# byte for byte, the exit status with BASE.status (0 when absent) and, when BASE.err exists, checks
# that stderr contains each of its lines.
set -u
qor=$1 base=$2 work=$3
name=$(basename "$base")
args=(--vars)
if [[ -f $base.args ]]; then read -r -a args < "$base.args"; fi
expected_status=0
if [[ -f $base.status ]]; then expected_status=$(tr -d '[:space:]' < "$base.status"); fi

out=$work/$name.actual
err=$work/$name.stderr
"$qor" run "${args[@]}" "$base.qor" > "$out" 2> "$err"
status=$?

failed=0
if ! cmp -s "$out" "$base.out"; then
    echo "stdout differs from $name.out:"
    diff -a "$base.out" "$out" | head -40
    failed=1
fi
if [[ $status != "$expected_status" ]]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
if [[ -f $base.err ]]; then
    while IFS= read -r line; do
        if ! grep -qF -- "$line" "$err"; then
            echo "stderr lacks: $line"
            failed=1
        fi
    done < "$base.err"
fi
if [[ $failed != 0 ]]; then
    echo "--- stderr:"
    cat "$err"
fi
exit $failed
