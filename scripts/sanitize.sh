#!/usr/bin/env bash
# Builds Mirvale with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# $MIRVALE_SANITIZE_DIR) and runs the unit, integration and ui tests there. Any report fails the run.
# Extra arguments go to ctest (e.g. -R content).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRVALE_SANITIZE_DIR:-$here/build-sanitize}
bash "$here/scripts/bootstrap.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DMIRVALE_TEST_DISPLAY="${MIRVALE_SANITIZE_DISPLAY:-:96}"
fi
cmake --build "$build" -j "${MIRVALE_JOBS:-2}"
# Qt, fontconfig and Mesa keep caches for the life of the process: leaks are not what this run is for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "${MIRVALE_TEST_JOBS:-2}" -L '^(unit|integration|ui)$' "$@"
