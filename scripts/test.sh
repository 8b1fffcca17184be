#!/usr/bin/env bash
# Builds Vandrel in Release and runs every test: unit and gui tests directly, gl tests under Xvfb.
# Usage: scripts/test.sh [build-dir]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
jobs=$(nproc)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"

ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE 'gl|bench'
if ctest --test-dir "$build" -N -L gl | grep -q 'Test *#'; then
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -L gl
fi
