#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Mirvale needs, and the packages
# named as arguments (scripts/windows/bootstrap.sh adds the Windows build's).
# Safe to re-run: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # the layout test (scripts/check-format.sh) and the static checks (scripts/tidy.sh)
  clang-format clang-tidy-15
  # Qt 6, QCoro and SQLite
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins qcoro-qt6-dev libgl-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
  # the bookmarks' export and import use the system's file dialog, in Chinese with Qt's translations
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qt6-translations-l10n
  # the host places its window in physical pixels through Qt's platform window
  qt6-base-private-dev
  libsqlite3-dev sqlite3
  # search: traditional Chinese read as simplified
  libopencc-dev
  # recitation: MP3 decoding (gapless), tempo with the pitch kept
  libmpg123-dev libsoundtouch-dev
  # fonts: Chinese fallback
  fonts-noto-cjk
  # tests and benchmarks
  libcpp-httplib-dev libbenchmark-dev xvfb xauth x11-utils xdotool imagemagick
  pulseaudio pulseaudio-utils lame
  # the screen-reader test: a private session bus, the AT-SPI bus and registry, the system Python's
  # AT-SPI client
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  # qmllint's test: the types of QtQml.Models (Instantiator)
  qml6-module-qtqml-models
  # the host's Windows files are compiled with MinGW-w64 (resource compiler and C++ compiler)
  g++-mingw-w64-x86-64-win32
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
