#!/usr/bin/env bash
# Installs the Debian packages that the Windows SDK, the cross build, the installer and the tests under
# Wine need, on top of scripts/bootstrap.sh. Safe to re-run: it only calls apt-get when something is
# missing.
set -euo pipefail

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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
