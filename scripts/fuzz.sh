#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang) and runs each for SECONDS (default 60). Fails when
# a target finds a crash, a leak, a timeout, an input that needs too much memory or a sanitizer report;
# the input is then in build-fuzz/findings/<target>/ and the fuzzer's log in build-fuzz/logs/.
#   scripts/fuzz.sh [SECONDS]
# Each target starts from its seeds (fuzz/corpus/<target>/, the project's programs for the targets that
# read programs) and its regressions; what it finds on the way stays in build-fuzz/corpus/<target>/ for
# the next local run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
./scripts/setup.sh

# Optimised, but with assertions: a broken assertion is a finding.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON -DQOR_WITH_QT=OFF -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target qor_fuzz

shopt -s nullglob
mkdir -p build-fuzz/corpus build-fuzz/logs
./scripts/fuzz-seeds.sh build-fuzz/corpus >/dev/null
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for source in fuzz/targets/*.cpp; do
  name=$(basename "$source" .cpp)
  work=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  log=build-fuzz/logs/$name.log
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  for seed in fuzz/corpus/"$name"/* fuzz/regressions/"$name"/*; do
    cp "$seed" "$work/"
  done
  # A hang still ends at the timeout; a slow input on a loaded two-core machine must not.
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -detect_leaks=1
    -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "fuzz/dicts/$name.dict" ] && options+=(-dict="fuzz/dicts/$name.dict")
  if "build-fuzz/fuzz/fuzz_$name" "${options[@]}" "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${seconds} s, ${runs:-?} inputs, nothing found"
  else
    echo "fuzz $name: FAILED, see $log and $findings/" >&2
    tail -n 60 "$log" >&2
    # The machine may be gone by the time someone reads this: the inputs themselves, to paste into a file.
    for finding in "$findings"/*; do
      echo "$finding (base64): $(head -c 65536 "$finding" | base64 -w0)" >&2
    done
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
