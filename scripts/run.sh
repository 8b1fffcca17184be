#!/usr/bin/env bash
# Builds Vandrel in Release and opens the bundled sample model in it.
# Usage: scripts/run.sh [model.vd]   (default: samples/bracket.vd)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
model=${1:-$here/samples/bracket.vd}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Vandrel

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; Vandrel is a desktop program. Start it on a display, or under Xvfb:" >&2
  echo "  xvfb-run -a $build/Vandrel $model" >&2
  exit 2
fi
exec "$build/Vandrel" "$model"
