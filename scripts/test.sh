#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (window tests on a virtual display
# when there is no real one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${KALVO_TEST_BUILD_DIR:-build-test}
jobs=${KALVO_JOBS:-$(nproc)}
# -O1 with line tables only: the sanitizer build is most of CI's time, and this cuts about 40 % of
# its compile time on a small machine while stack traces still name file and line. A compiler
# warning fails the build, so that none creeps in.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DKALVO_BUILD_TESTS=ON -DKALVO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$jobs"

# A freed block stays unusable (so that a late use of it is caught) until 32 MB of later frees
# have passed, not the default 256 MB: while a process holds that much back, every allocation
# touches fresh memory, and the page faults made up much of the window program's start-up.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=0:strict_string_checks=1:quarantine_size_mb=32}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run=(ctest --test-dir "$build" --output-on-failure -j "$jobs")
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24" "${run[@]}"
else
  "${run[@]}"
fi
