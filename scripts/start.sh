#!/usr/bin/env bash
# Builds and starts the program; arguments are passed on (for example a .qor file).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/src/app/qor "$@"
