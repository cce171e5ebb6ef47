#!/usr/bin/env bash
# Builds KALVO and computes the bundled example board.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${KALVO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The calculation of the four-layer example board; its solver files stay in out/.
mkdir -p out/four_layer
"$build/tools/kalvo_calc" examples/four_layer.kalvo "$PWD/out/four_layer"
