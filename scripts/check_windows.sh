#!/usr/bin/env bash
# Checks the host's Windows-only files with the MinGW-w64 tools on Linux:
#   check_windows.sh resources SOURCE_DIR OUT_DIR  compiles the resource script and reads back what it holds
#   check_windows.sh sources SOURCE_DIR OUT_DIR    compiles the Windows-only sources that need no Qt, links
#                                                  a check program with them and runs it where wine exists
# Exits 77 (skipped) with a message when the tools are not installed.
set -euo pipefail
action=$1
src=$2
out=$3
host=$src/src/host
prefix=x86_64-w64-mingw32

skip() {
  echo "SKIPPED: $1 is not installed; the Debian package g++-mingw-w64-x86-64-win32 provides it" \
       "(scripts/bootstrap.sh installs it)."
  exit 77
}
fail() { echo "FAILED: $*" >&2; exit 1; }

compile_resources() { # → $1
  "$prefix-windres" -DMIRVALE_RC_MANIFEST -I "$host/win32" -i "$host/win32/mirvale.rc" -O coff -o "$1"
}

mkdir -p "$out"
case "$action" in
  resources)
    command -v "$prefix-windres" >/dev/null || skip "$prefix-windres"
    compile_resources "$out/mirvale.res"
    "$prefix-windres" -J coff -i "$out/mirvale.res" -O rc -o "$out/mirvale-read-back.rc"
    listing=$out/mirvale-read-back.rc
    expect() { grep -qF -- "$1" "$listing" || fail "the compiled resources lack: $1"; }
    # Icon 101: one 48 × 48 image.
    expect '101 14 /* RT_GROUP_ICON */'
    expect '0, 1, 1,	 /* Has 1 elements.  */'
    expect '"\060\060\000\000", 1, 32'
    expect 'FILEVERSION 3, 0, 0, 1'
    expect 'PRODUCTVERSION 3, 0, 0, 1'
    expect 'BLOCK "040904e4"'
    expect 'VALUE "FileVersion", "3.0.0+1"'
    expect 'VALUE "ProductVersion", "3.0.0+1"'
    expect 'VALUE "ProductName", "Mirvale"'
    expect 'VALUE "FileDescription", "Mirvale"'
    expect 'VALUE "InternalName", "Mirvale"'
    expect 'VALUE "OriginalFilename", "mirvale.exe"'
    expect 'VALUE "Translation", 0x409, 1252'
    expect '1 24 /* RT_MANIFEST */'
    expect 'PerMonitorV2'
    expect 'requestedExecutionLevel level=""asInvoker""'
    grep -q '^LANGUAGE 9, 1' "$listing" || fail "the resources are not English (United States)"
    echo "PASSED: resource script compiled with $prefix-windres; icon, version and manifest read back"
    ;;
  sources)
    command -v "$prefix-g++" >/dev/null || skip "$prefix-g++"
    command -v "$prefix-windres" >/dev/null || skip "$prefix-windres"
    flags=(-std=c++20 -Wall -Wextra -Werror -O1 -I "$host")
    objects=()
    for source in utf8.cpp window_scale.cpp win32/win32_host.cpp; do
      object=$out/$(basename "${source%.cpp}").o
      "$prefix-g++" "${flags[@]}" -c "$host/$source" -o "$object"
      objects+=("$object")
    done
    compile_resources "$out/mirvale.res"
    "$prefix-g++" "${flags[@]}" "$src/tests/unit/host_win32_check.cpp" "${objects[@]}" "$out/mirvale.res" \
      -static -ldwmapi -lole32 -lshell32 -ladvapi32 -luser32 -o "$out/mirvale_win32_check.exe"
    echo "PASSED: Windows-only host sources compiled and linked with $prefix-g++ (C++20, warnings as errors)"
    # The host code that uses Qt cannot be built here without Qt for Windows; its Windows branches are at
    # least parsed against the installed Qt headers (warnings from those headers' Linux configuration
    # are expected and ignored).
    if pkg-config --exists Qt6Quick 2>/dev/null; then
      qt_version=$(pkg-config --modversion Qt6Gui)
      qt_flags=($(pkg-config --cflags Qt6Quick Qt6Gui Qt6Qml Qt6Core))
      qt_include=$(pkg-config --variable=includedir Qt6Gui)
      qt_flags+=(-I "$qt_include/QtGui/$qt_version" -I "$qt_include/QtGui/$qt_version/QtGui"
                 -I "$qt_include/QtCore/$qt_version" -I "$qt_include/QtCore/$qt_version/QtCore")
      for source in main.cpp host_window.cpp engine_project.cpp app_library.cpp win32/theme_event_filter.cpp; do
        "$prefix-g++" -std=c++20 -fsyntax-only -Wno-attributes -I "$host" "${qt_flags[@]}" \
          -DMIRVALE_APP_LIBRARY_FILE='"app.dll"' "$host/$source"
      done
      echo "PASSED: the Windows branches of the Qt-based host sources parse with $prefix-g++ (syntax only)"
    fi
    if command -v wine >/dev/null; then
      # A prefix of its own: the user's may be busy or half made, and a run must not change it.
      prefix_dir=$out/wine-prefix
      rm -rf "$prefix_dir"
      status=0
      WINEPREFIX=$prefix_dir WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        timeout 240 wine "$out/mirvale_win32_check.exe" || status=$?
      WINEPREFIX=$prefix_dir wineserver -k 2>/dev/null || true
      rm -rf "$prefix_dir"
      [ "$status" -eq 0 ] || fail "the check program failed under wine (exit code $status)"
    else
      echo "NOTE: wine is not installed, so the check program $out/mirvale_win32_check.exe was built but not run."
    fi
    ;;
  *)
    echo "usage: $0 resources|sources SOURCE_DIR OUT_DIR" >&2
    exit 2
    ;;
esac
