#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. Xvfb and the PulseAudio null sink that some
# tests need are started and stopped by CTest fixtures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRVALE_BUILD_DIR:-$here/build}
bash "$here/scripts/bootstrap.sh"
bash "$here/scripts/configure.sh"
# The Windows program is built, and tested under Wine (label windows), only where its SDK has been built
# (scripts/windows/sdk.sh, hours long, never run from here); elsewhere those tests are skipped.
if [ -e "${MIRVALE_WINDOWS_SDK:-$HOME/.cache/mirvale/windows-sdk}/stamps/qcoro" ]; then
  bash "$here/scripts/windows/build.sh"
fi
cd "$build"
ctest --output-on-failure -j "${MIRVALE_TEST_JOBS:-2}" "$@"
