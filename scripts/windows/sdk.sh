#!/usr/bin/env bash
# Builds the Windows SDK that the cross build of Mirvale links against: SQLite, Qt 6.4.2 (qtbase,
# qtsvg, qtdeclarative, qtmultimedia), QCoro 0.8, OpenCC 1.1.6, mpg123 1.31 and SoundTouch 2.3, for
# x86_64-w64-mingw32, release.
#
#   scripts/windows/sdk.sh [MODULE ...]   builds the named modules (default: all, in order)
#
# Everything lands in MIRVALE_WINDOWS_SDK (default ~/.cache/mirvale/windows-sdk): downloads/, src/,
# build/, stamps/ and prefix/ (the installed SDK). A finished module leaves a stamp and is skipped; an
# interrupted one resumes where Ninja stopped. The first build takes hours on two cores: run it as
#   nice -n 10 scripts/windows/sdk.sh > sdk.log 2>&1 &
# MIRVALE_SDK_JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sdk=${MIRVALE_WINDOWS_SDK:-$HOME/.cache/mirvale/windows-sdk}
prefix=$sdk/prefix
downloads=$sdk/downloads
jobs=${MIRVALE_SDK_JOBS:-$(nproc)}
toolchain=$root/cmake/WindowsToolchain.cmake
shared_sources=$root/../shared/windows-sources
[ -n "${MIRVALE_WINDOWS_SOURCES:-}" ] && shared_sources=$MIRVALE_WINDOWS_SOURCES
mingw=x86_64-w64-mingw32
qt_version=6.4.2
modules=(sqlite qtbase qtsvg qtdeclarative qtmultimedia qcoro opencc mpg123 soundtouch)

export MIRVALE_WINDOWS_SDK_PREFIX=$prefix

say() { printf '[sdk %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }
die() { say "ERROR: $*" >&2; exit 1; }
stamp() { echo "$sdk/stamps/$1"; }
done_already() { [ -e "$(stamp "$1")" ]; }
mark() { date -u +%FT%TZ > "$(stamp "$1")"; }

# Debian source packages (fetched once into downloads/).
debian_source() { # package → path of its orig tarball
  local package=$1 file
  file=$(find "$downloads" -maxdepth 1 -name "${package}_*.orig.tar.*" ! -name '*-www*' | head -n1)
  if [ -z "$file" ]; then
    ensure_deb_src
    # Some packages' upstream signature (.asc) is missing from the archive, which fails the command
    # though the tarball came: what counts is the tarball.
    (cd "$downloads" && apt-get source --download-only "$package" >&2) || say "apt-get source $package reported a failure"
    file=$(find "$downloads" -maxdepth 1 -name "${package}_*.orig.tar.*" ! -name '*-www*' | head -n1)
  fi
  [ -n "$file" ] || die "no source tarball for $package"
  echo "$file"
}

# apt-get source needs a deb-src entry; it mirrors the machine's own Debian entry.
ensure_deb_src() {
  apt-get source --download-only --print-uris qt6-base >/dev/null 2>&1 && return
  local entry=/etc/apt/sources.list.d/mirvale-deb-src.sources sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  say "adding a deb-src entry ($entry)"
  awk -v RS= '/Types: deb/ && /Suites:[^\n]*bookworm( |\n|$)/ && /URIs:[^\n]*\/debian\n/ { print; exit }' \
      /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -e 's/^Types:.*/Types: deb-src/' -e 's/^Suites:.*/Suites: bookworm/' -e 's/^Components:.*/Components: main/' |
    $sudo tee "$entry" >/dev/null
  [ -s "$entry" ] || die "no Debian entry to mirror; add a deb-src entry for bookworm main by hand"
  $sudo apt-get update -qq
}

shared_source() { # file name → path, checked against SHA256SUMS
  local file=$shared_sources/$1
  [ -f "$file" ] || die "missing $file"
  (cd "$shared_sources" && grep " $1\$" SHA256SUMS | sha256sum -c --quiet -) || die "$1 does not match SHA256SUMS"
  echo "$file"
}

unpack() { # tarball name → source folder (unpacked once)
  local tarball=$1 name=$2 top
  if [ ! -e "$(stamp "$name.unpacked")" ]; then
    say "unpacking $(basename "$tarball")"
    rm -rf "$sdk/src/$name"
    mkdir -p "$sdk/src/$name.tmp"
    tar -xf "$tarball" -C "$sdk/src/$name.tmp"
    top=$(find "$sdk/src/$name.tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
    mv "$top" "$sdk/src/$name"
    rm -rf "$sdk/src/$name.tmp"
    mark "$name.unpacked"
  fi
  echo "$sdk/src/$name"
}

ninja_build() { # build folder
  say "building in $1 ($(ninja -C "$1" -n 2>/dev/null | grep -c '^\[' || true) steps left)"
  NINJA_STATUS='[%f/%t %es] ' ninja -C "$1" -j "$jobs" | awk 'NR % 50 == 1 || /FAILED|error:/ { print; fflush() }'
  [ "${PIPESTATUS[0]}" -eq 0 ] || die "the build in $1 failed"
  cmake --install "$1" >/dev/null
}

# Runs a configure command in a new build folder, once: a stamp marks success.
configure_once() { # name build-folder command…
  local name=$1 build=$2
  shift 2
  [ -e "$(stamp "$name.configured")" ] && return
  say "configuring $name"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$@") > "$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log"; die "configuring $name failed ($build/configure.log)"; }
  mark "$name.configured"
}

# A Qt module other than qtbase, configured by the SDK's own qt-configure-module.
qt_module() { # name source [cmake options...]
  local name=$1 src=$2 build=$sdk/build/$1
  shift 2
  configure_once "$name" "$build" "$prefix/bin/qt-configure-module" "$src" -- "$@"
  ninja_build "$build"
}

build_sqlite() {
  local src build=$sdk/build/sqlite
  src=$(unpack "$(debian_source sqlite3)" sqlite)
  rm -rf "$build" && mkdir -p "$build" "$prefix/lib" "$prefix/include"
  say "building SQLite"
  # The amalgamation is generated by host tools; only the library itself is cross-compiled. It is
  # static: the application library links it in, so there is no DLL to ship.
  (cd "$build" &&
    "$src/configure" --disable-tcl >configure.log 2>&1 &&
    make sqlite3.c >make.log 2>&1 &&
    $mingw-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
      -c sqlite3.c -o sqlite3.o &&
    $mingw-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
    die "the SQLite build failed (logs in $build)"
}

build_qtbase() {
  local src build=$sdk/build/qtbase
  src=$(unpack "$(debian_source qt6-base)" qtbase)
  # Qt Quick only: no widgets, no SQL drivers (the program uses SQLite directly), no D-Bus or ICU.
  # Debian's tarball lacks wintab, so no tablet events.
  configure_once qtbase "$build" "$src/configure" -prefix "$prefix" -release -xplatform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests -no-dbus -no-icu -qt-zlib -qt-libpng -qt-libjpeg \
    -qt-freetype -qt-harfbuzz -qt-pcre -no-openssl -schannel -no-feature-sql -no-feature-tabletevent \
    -no-feature-widgets -no-feature-printsupport -no-feature-vulkan \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -G Ninja
  ninja_build "$build"
}

build_qtsvg() {
  qt_module qtsvg "$(unpack "$(shared_source qtsvg-everywhere-src-$qt_version.tar.xz)" qtsvg)"
}

# qtdeclarative without what the program never loads: the other control styles and the native style
# they use, dialogs, labs, test modules, and the QML development tools (the host's tools serve the build).
trim_qtdeclarative() { # source folder
  local src=$1
  [ -e "$(stamp qtdeclarative.trimmed)" ] && return
  sed -i -E '/add_subdirectory\((quickdialogs2|quicknativestyle|labs|qmltest|quicktestutils|quickcontrolstestutils)\)/d' \
    "$src/src/CMakeLists.txt"
  sed -i -E '/add_subdirectory\((fusion|imagine|universal|windows)\)/d' "$src/src/quickcontrols2/CMakeLists.txt"
  sed -i -E 's/^add_subdirectory\(qmllint\)$/if(QT_FEATURE_qml_devtools)\n    add_subdirectory(qmllint)\nendif()/' \
    "$src/src/plugins/CMakeLists.txt"
  mark qtdeclarative.trimmed
}

build_qtdeclarative() {
  local src
  src=$(unpack "$(shared_source qtdeclarative-everywhere-src-$qt_version.tar.xz)" qtdeclarative)
  trim_qtdeclarative "$src"
  # Qt Quick, Layouts, Shapes and the Material style of the controls; the host's qsb compiles the
  # shaders, so qtshadertools is not built for Windows.
  qt_module qtdeclarative "$src" \
    -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF -DFEATURE_qml_preview=OFF -DFEATURE_qml_devtools=OFF \
    -DFEATURE_quick_particles=OFF -DFEATURE_quick_designer=OFF -DFEATURE_qml_xmllistmodel=OFF
}

# qtmultimedia asks for the Windows build of qtshadertools only for its shader macros; the host's
# shader tools have them (qtdeclarative looks there itself).
patch_qtmultimedia() { # source folder
  local src=$1
  [ -e "$(stamp qtmultimedia.patched)" ] && return
  sed -i 's|^find_package(Qt6 COMPONENTS ShaderTools)$|list(PREPEND CMAKE_PREFIX_PATH "${QT_HOST_PATH_CMAKE_DIR}")\nlist(PREPEND CMAKE_FIND_ROOT_PATH "${QT_HOST_PATH}")\nfind_package(Qt6ShaderToolsTools ${PROJECT_VERSION} REQUIRED CONFIG)\nlist(POP_FRONT CMAKE_PREFIX_PATH)\nlist(POP_FRONT CMAKE_FIND_ROOT_PATH)|' \
    "$src/src/multimedia/CMakeLists.txt"
  grep -q Qt6ShaderToolsTools "$src/src/multimedia/CMakeLists.txt" || die "qtmultimedia could not be patched"
  mark qtmultimedia.patched
}

# Its Windows sources name some system headers in the Windows spelling (Mferror.h); MinGW's are in
# lower case, and this file system tells them apart.
lowercase_windows_headers() { # source folder
  local src=$1 file header
  [ -e "$(stamp qtmultimedia.headers)" ] && return
  for file in $(grep -rlE '#include [<"][A-Z][A-Za-z0-9_]*\.h[>"]' "$src/src"); do
    for header in $(grep -oE '#include [<"][A-Z][A-Za-z0-9_]*\.h[>"]' "$file" | sed -E 's/#include [<"]//; s/[>"]$//'); do
      if [ ! -e "/usr/$mingw/include/$header" ] && [ -e "/usr/$mingw/include/${header,,}" ]; then
        sed -i -E "s/#include [<\"]$header[>\"]/#include <${header,,}>/" "$file"
      fi
    done
  done
  sed -i 's|#include "QUrl.h"|#include <QtCore/qurl.h>|' "$src/src/plugins/multimedia/windows/player/mfplayercontrol_p.h"
  mark qtmultimedia.headers
}

build_qtmultimedia() {
  # The program uses only its audio output (QAudioSink over Windows audio); no FFmpeg. Its media
  # backend still builds on Windows Media Foundation, and Qt looks for some MF libraries by their
  # Windows spelling (Mf, Mfplat…), which a case-sensitive file system does not find: name them.
  local lib=/usr/$mingw/lib src
  src=$(unpack "$(debian_source qt6-multimedia)" qtmultimedia)
  patch_qtmultimedia "$src"
  lowercase_windows_headers "$src"
  qt_module qtmultimedia "$src" \
    -DFEATURE_ffmpeg=OFF -DFEATURE_spatialaudio=OFF -DFEATURE_spatialaudio_quick3d=OFF \
    -DWMF_MF_LIBRARY=$lib/libmf.a -DWMF_MFUUID_LIBRARY=$lib/libmfuuid.a \
    -DWMF_MFPLAT_LIBRARY=$lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$lib/libmfcore.a \
    -DWMF_PROPSYS_LIBRARY=$lib/libpropsys.a
  grep -q '^QT_FEATURE_wmf:INTERNAL=ON' "$sdk/build/qtmultimedia/CMakeCache.txt" ||
    die "qtmultimedia was configured without Windows Media Foundation ($sdk/build/qtmultimedia/configure.log)"
}

build_qcoro() {
  local src build=$sdk/build/qcoro
  src=$(unpack "$(shared_source qcoro-0.8.0.tar.xz)" qcoro)
  configure_once qcoro "$build" cmake -S "$src" -B . -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DUSE_QT_VERSION=6 \
    -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF \
    -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QML=ON
  ninja_build "$build"
}

# OpenCC's library only: its dictionaries are compiled by a tool of its own build, which cannot run
# here, so the SDK takes the host's, of the same version (the files do not depend on the system).
trim_opencc() { # source folder
  local src=$1
  [ -e "$(stamp opencc.trimmed)" ] && return
  sed -i -E '/^add_subdirectory\((doc|data|test)\)$/d' "$src/CMakeLists.txt"
  mark opencc.trimmed
}

build_opencc() {
  local src build=$sdk/build/opencc data=/usr/share/opencc
  src=$(unpack "$(shared_source opencc-1.1.6.tar.xz)" opencc)
  trim_opencc "$src"
  for file in t2s.json TSPhrases.ocd2 TSCharacters.ocd2; do
    [ -f "$data/$file" ] || die "missing $data/$file: install libopencc-dev (scripts/bootstrap.sh)"
  done
  configure_once opencc "$build" cmake -S "$src" -B . -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DENABLE_GTEST=OFF -DENABLE_BENCHMARK=OFF -DBUILD_PYTHON=OFF -DBUILD_DOCUMENTATION=OFF
  ninja_build "$build"
  mkdir -p "$prefix/share/opencc"
  for file in t2s.json TSPhrases.ocd2 TSCharacters.ocd2; do cp "$data/$file" "$prefix/share/opencc/"; done
}

# The library only (no player, no output modules), as a DLL: it is LGPL and linked dynamically. Its
# offsets stay the 32-bit off_t that the program's MinGW headers give it.
build_mpg123() {
  local src tarball build=$sdk/build/mpg123
  tarball=$(debian_source mpg123)
  src=$(unpack "$tarball" mpg123)
  rm -rf "$build" && mkdir -p "$build" "$prefix/share/licenses/mpg123"
  say "building mpg123"
  (cd "$build" &&
    "$src/configure" --host=$mingw --prefix="$prefix" --enable-shared --disable-static --disable-largefile \
      --disable-modules --with-cpu=x86-64 --with-audio=dummy --disable-network \
      CC=$mingw-gcc-posix >configure.log 2>&1 &&
    make -j "$jobs" src/libmpg123/libmpg123.la >make.log 2>&1 &&
    make install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS install-pkgconfigDATA \
      >install.log 2>&1) ||
    die "the mpg123 build failed (logs in $build)"
  [ -f "$prefix/include/mpg123.h" ] || cp "$build/src/include/mpg123.h" "$src/src/include/fmt123.h" "$prefix/include/"
  cp "$src/COPYING" "$prefix/share/licenses/mpg123/COPYING"
}

# SoundTouch's library only, float samples (its default, as on Debian), as a DLL (LGPL).
build_soundtouch() {
  local src tarball build=$sdk/build/soundtouch
  tarball=$(debian_source soundtouch)
  src=$(unpack "$tarball" soundtouch)
  configure_once soundtouch "$build" cmake -S "$src" -B . -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DSOUNDSTRETCH=OFF -DSOUNDTOUCH_DLL=OFF -DOPENMP=OFF
  ninja_build "$build"
  mkdir -p "$prefix/share/licenses/soundtouch"
  cp "$src/COPYING.TXT" "$prefix/share/licenses/soundtouch/COPYING.TXT"
}

build_one() {
  local module=$1 started=$SECONDS
  if done_already "$module"; then say "$module: already built"; return; fi
  say "$module: start"
  "build_$module"
  mark "$module"
  say "$module: done in $(((SECONDS - started) / 60)) min"
}

main() {
  bash "$root/scripts/windows/bootstrap.sh"
  mkdir -p "$sdk/stamps" "$sdk/src" "$sdk/build" "$downloads" "$prefix"
  local wanted=("$@") started=$SECONDS
  ((${#wanted[@]})) || wanted=("${modules[@]}")
  for module in "${wanted[@]}"; do
    declare -F "build_$module" >/dev/null || die "unknown module $module (known: ${modules[*]})"
    # Each module runs in a fresh shell reading this file anew, so a long build survives edits to it.
    bash "${BASH_SOURCE[0]}" --one "$module"
  done
  say "SDK ready in $prefix ($(((SECONDS - started) / 60)) min this run)"
}

if [ "${1:-}" = "--one" ]; then
  mkdir -p "$sdk/stamps"
  build_one "$2"; exit
fi
main "$@"; exit
