# Shared by the scripts that run qor on a program: sourced, it reads the optional expectation files
# of BASE and checks a finished run against them.

# expected_status BASE: the contents of BASE.status, 0 when there is none.
expected_status() {
    if [[ -f $1.status ]]; then tr -d '[:space:]' < "$1.status"; else echo 0; fi
}

# check_run BASE STATUS ERRFILE: the exit status against BASE.status, and every line of BASE.err (when
# it exists) against the standard error in ERRFILE. Prints what differs; false when anything does.
check_run() {
    local base=$1 status=$2 err=$3 ok=0 expected line
    expected=$(expected_status "$base")
    if [[ $status != "$expected" ]]; then
        echo "exit status $status, expected $expected"
        ok=1
    fi
    if [[ -f $base.err ]]; then
        while IFS= read -r line; do
            if ! grep -qF -- "$line" "$err"; then
                echo "stderr lacks: $line"
                ok=1
            fi
        done < "$base.err"
    fi
    return $ok
}
