#!/usr/bin/env bash
# Installs what is needed, builds and starts Mirvale.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/bootstrap.sh"
bash "$here/scripts/configure.sh"
exec "${MIRVALE_BUILD_DIR:-$here/build}/bin/mirvale" "$@"
