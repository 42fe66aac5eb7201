#!/usr/bin/env bash
# The soak run under AddressSanitizer (leaks and memory errors end it with a report):
#   bench/gui/soak.sh [MINUTES] [SECONDS_PER_CYCLE]      (default 30 minutes, 3 s cycles)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SANITIZE=address,undefined \
  -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build build-soak --target qor_soak
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
./build-soak/bench/gui/qor_soak "${1:-30}" "${2:-3}" || status=$?
echo "qor_soak: Status $status"
exit "$status"
