#!/usr/bin/env bash
# Configures and builds Mirvale into build/ (or $MIRVALE_BUILD_DIR) with Ninja.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRVALE_BUILD_DIR:-$here/build}
jobs=${MIRVALE_JOBS:-2}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"
