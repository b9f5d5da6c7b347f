#!/usr/bin/env bash
# Installs the Debian packages that the Windows SDK, the cross build, the installer and the tests under
# Wine need, with everything scripts/bootstrap.sh installs. Safe to re-run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

packages=(
  # MinGW-w64 with the posix thread model (std::thread, std::mutex)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # the host tools that the cross build of Qt and of the program runs
  qt6-base-dev-tools qt6-declarative-dev-tools qt6-shader-baker qt6-shadertools-dev
  # sources and their unpacking; SQLite's amalgamation is generated with tclsh
  dpkg-dev xz-utils tcl
  # installer, portable zip, Wine to run the program
  nsis zip unzip wine wine64
)
bash "$here/../bootstrap.sh" "${packages[@]}"
