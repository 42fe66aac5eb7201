#!/usr/bin/env bash
# Builds everything and runs every test headless, and the desktop program end to end under Xvfb
# (scripts/gui-smoke.sh: a run; scripts/gui-tools.sh: completion, settings and lock, printing); then
# the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/asan.sh), the
# check-thread protocol tests under ThreadSanitizer (scripts/tsan.sh), then each fuzz target for
# QOR_FUZZ_SECONDS seconds (scripts/fuzz.sh; default 60, 0 skips the fuzzing for a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/gui-smoke.sh build/src/app/qor
./scripts/gui-tools.sh build/src/app/qor
./scripts/asan.sh
./scripts/tsan.sh
fuzz_seconds=${QOR_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  ./scripts/fuzz.sh "$fuzz_seconds"
fi
