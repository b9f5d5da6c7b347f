#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. Xvfb and the PulseAudio null sink that some
# tests need are started and stopped by CTest fixtures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRVALE_BUILD_DIR:-$here/build}
bash "$here/scripts/bootstrap.sh"
bash "$here/scripts/configure.sh"
cd "$build"
ctest --output-on-failure -j "${MIRVALE_TEST_JOBS:-2}" "$@"
