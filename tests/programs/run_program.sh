#!/usr/bin/env bash
# run_program.sh QOR BASE WORKDIR [COMMAND]: runs "qor COMMAND ARGS BASE.qor" (COMMAND run when
# absent) and compares stdout with BASE.out byte for byte, the exit status with BASE.status (0 when
# absent) and, when BASE.err exists, checks that stderr contains each of its lines.
set -u
source "$(dirname "$0")/../support/expectations.sh"
qor=$1 base=$2 work=$3 command=${4:-run}
name=$(basename "$base")
args=()
if [[ $command == run ]]; then args=(--vars); fi
if [[ -f $base.args ]]; then read -r -a args < "$base.args"; fi

# run and check tests of the same name run side by side: each writes files of its own
out=$work/$name.$command.actual
err=$work/$name.$command.stderr
"$qor" "$command" "${args[@]}" "$base.qor" > "$out" 2> "$err"
status=$?

failed=0
if ! cmp -s "$out" "$base.out"; then
    echo "stdout differs from $name.out:"
    diff -a "$base.out" "$out" | head -40
    failed=1
fi
check_run "$base" "$status" "$err" || failed=1
if [[ $failed != 0 ]]; then
    echo "--- stderr:"
    cat "$err"
fi
exit $failed
