#!/usr/bin/env bash
# Cross-builds the Windows program against the SDK that scripts/windows/sdk.sh made, then assembles:
#   build-windows/bundle/Mirvale/              the self-contained program folder
#   build-windows/Mirvale-<version>-portable.zip
#   build-windows/Mirvale-Setup-<version>.exe  (per-user installer, /S for a silent install)
# MIRVALE_WINDOWS_BUILD_DIR moves build-windows/, MIRVALE_JOBS sets the parallel jobs (default 2).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sdk=${MIRVALE_WINDOWS_SDK:-$HOME/.cache/mirvale/windows-sdk}
prefix=$sdk/prefix
out=${MIRVALE_WINDOWS_BUILD_DIR:-$root/build-windows}
build=$out/cmake
bundle=$out/bundle/Mirvale
jobs=${MIRVALE_JOBS:-2}
mingw=x86_64-w64-mingw32

say() { printf '[windows %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }
die() { say "ERROR: $*"; exit 1; }

[ -e "$sdk/stamps/qcoro" ] || die "the Windows SDK is not built in $sdk: run scripts/windows/sdk.sh"
bash "$root/scripts/windows/bootstrap.sh"
# Stages added to the SDK after Qt take a minute or two: an SDK made before them gets them here.
for module in opencc mpg123 soundtouch; do
  [ -e "$sdk/stamps/$module" ] || bash "$root/scripts/windows/sdk.sh" "$module"
done
export MIRVALE_WINDOWS_SDK_PREFIX=$prefix

say "building the program"
mkdir -p "$out"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" -DMIRVALE_WINDOWS_SDK_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >"$out/configure.log" 2>&1 || { tail -n 40 "$out/configure.log"; die "configuring failed"; }
fi
cmake --build "$build" -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

say "assembling the bundle in $bundle"
rm -rf "$bundle"
cmake --install "$build" --prefix "$bundle" >/dev/null

# Qt finds its plugins and QML modules through qt.conf, relative to the program.
cat > "$bundle/qt.conf" <<'EOF'
[Paths]
Prefix = .
Plugins = plugins
QmlImports = qml
EOF

copy_plugins() { # plugin folder, file pattern…
  local folder=$1
  shift
  mkdir -p "$bundle/plugins/$folder"
  for pattern in "$@"; do
    cp "$prefix/plugins/$folder"/$pattern "$bundle/plugins/$folder/"
  done
}
copy_plugins platforms qwindows.dll
copy_plugins imageformats '*.dll'
copy_plugins iconengines '*.dll'
copy_plugins tls '*.dll'

# Qt's Chinese texts for what Qt draws itself, where qt.conf's prefix puts the translations folder.
# The SDK builds no translations; Debian's catalogues are of the same Qt version.
mkdir -p "$bundle/translations"
for catalogue in qtbase qtdeclarative; do
  qm=/usr/share/qt6/translations/${catalogue}_zh_CN.qm
  [ -f "$qm" ] || die "$qm is missing: install qt6-translations-l10n (scripts/bootstrap.sh)"
  cp "$qm" "$bundle/translations/"
done

# The recitation's decoder and tempo libraries are LGPL DLLs: their licences go with them.
mkdir -p "$bundle/licenses"
cp -r "$prefix/share/licenses/mpg123" "$prefix/share/licenses/soundtouch" "$bundle/licenses/"

# The QML modules the program imports, with what they import in turn.
/usr/lib/qt6/libexec/qmlimportscanner -rootPath "$root/src/app" -importPath "$prefix/qml" \
    > "$out/qml-imports.json"
node -e '
  const imports = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  for (const m of imports) if (m.type === "module" && m.path) console.log(m.path);
' "$out/qml-imports.json" | sort -u | while read -r module; do
  case "$module" in
    "$prefix/qml/"*) ;;
    *) continue ;; # the program's own module is inside the application library
  esac
  target=$bundle/qml/${module#"$prefix/qml/"}
  mkdir -p "$target"
  find "$module" -maxdepth 1 -type f ! -name '*.debug' -exec cp {} "$target/" \;
done

# Every DLL that the program, the application library, the plugins and the QML modules load, found in
# the SDK and the MinGW runtime; what is found in neither is part of Windows.
search=("$prefix/bin" "$prefix/lib" /usr/lib/gcc/$mingw/12-posix /usr/$mingw/lib)
declare -A seen=()
queue=()
while IFS= read -r -d '' file; do queue+=("$file"); done < <(find "$bundle" -name '*.exe' -print0 -o -name '*.dll' -print0)
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$bundle/"
        queue+=("$bundle/$dll")
        break
      fi
    done
  done < <("$mingw-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
find "$bundle" \( -name '*.dll' -o -name '*.exe' \) -exec "$mingw-strip" --strip-unneeded {} +

say "bundle: $(du -sh "$bundle" | cut -f1), $(find "$bundle" -type f | wc -l) files"

zip_file=$out/Mirvale-$version-portable.zip
rm -f "$zip_file"
(cd "$out/bundle" && zip -qr9 "$zip_file" Mirvale)
say "portable zip: $zip_file ($(du -h "$zip_file" | cut -f1))"

setup=$out/Mirvale-Setup-$version.exe
makensis -V2 -DVERSION="$version" -DBUNDLE="$bundle" -DOUTFILE="$setup" \
  -DICON="$root/src/host/win32/mirvale.ico" "$root/scripts/windows/installer.nsi"
say "installer: $setup ($(du -h "$setup" | cut -f1))"
