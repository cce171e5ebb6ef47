#!/usr/bin/env bash
# Builds KALVO and computes the bundled example board.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${KALVO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The headless calculation of the example boards.
ctest --test-dir "$build" --output-on-failure -L run
