#!/usr/bin/env bash
# Builds Vandrel in Release and runs it on the bundled sample model.
#   With a display: opens the model in the window.
#   Without one: runs the Thickness Checker as a batch job, as a CAD integration does, writes the
#   results next to a copy of the model and prints where they went and the session log's summary.
# Usage: scripts/run.sh [model.vd]   (default: samples/bracket.vd)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
model=${1:-$here/samples/bracket.vd}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Vandrel

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/Vandrel" "$model"
fi

# No display: the headless batch run. The model is copied into a fresh output folder so the
# exchange file and the session log land beside it, not in the source tree.
out=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-run.XXXXXX")
name=$(basename "$model")
cp -- "$model" "$out/$name"
input=$out/$name
export_path=$out/${name%.*}.vdx
echo "run: no display; batch Thickness Checker (ray method) on $model"
status=0
"$build/Vandrel" -batch -tool tcray -input "$input" -export "$export_path" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run: the batch run failed with exit status $status" >&2
  exit "$status"
fi
echo "run: results (exchange file): $export_path"
echo "run: session log: $input.tcklog"
grep -E '^(Number of Triangles|Minimum thickness|Maximum thickness|Average thickness)' "$input.tcklog"
