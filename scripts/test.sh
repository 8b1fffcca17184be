#!/usr/bin/env bash
# Builds Vandrel in Release and runs every test, one label at a time: unit and gui tests directly,
# gl tests under Xvfb, then the benchmarks' smoke run. Each label must hold tests (a label that
# lost its tests fails the run), and a test that carries none of the labels runs too.
# Usage: scripts/test.sh [build-dir]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
jobs=$(nproc)

# Every part of the program, its tests and the benchmarks, whatever an earlier configure chose.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVD_TOOLKIT_ONLY=OFF -DVD_BUILD_TESTS=ON -DVD_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

run() { ctest --test-dir "$build" --output-on-failure "$@"; }

run -j "$jobs" --no-tests=error -L '^unit$'
run -j "$jobs" --no-tests=error -L '^gui$'
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure --no-tests=error -L '^gl$'
run --no-tests=error -L '^bench$'
run -j "$jobs" --no-tests=ignore -LE '^(unit|gui|gl|bench)$'
