#!/usr/bin/env bash
# Builds the thread-protocol tests of the background syntax check with ThreadSanitizer in build-tsan/
# and runs them, and the check thread during runs of the main window; any report of a data race or a
# lock-order problem fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_TSAN=ON -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target test_syntaxcheck_protocol
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
./build-tsan/tests/syntaxcheck/test_syntaxcheck_protocol --gtest_repeat="${QOR_TSAN_REPEAT:-20}"
# The check thread working while the main window's run control runs.
cmake --build build-tsan --target test_run_with_check_thread
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$PWD/scripts/tsan-qt.supp" QT_QPA_PLATFORM=offscreen \
  ./build-tsan/tests/mainwindow/test_run_with_check_thread --gtest_repeat=3
