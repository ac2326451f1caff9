#!/usr/bin/env bash
# Packs the Windows program: DIST/vantle/ with vantle.exe at its root and everything it needs
# beside it (Qt's DLLs and plugins, the MinGW runtime, vantle-render.exe, README.txt and the
# licence texts), then DIST/vantle-<version>-windows-x64.zip of that folder, the same bytes for
# the same commit, with its SHA-256 in ....zip.sha256 beside it. The DLLs are stripped. Run by windows.sh after the build; needs $cache's Qt and HarfBuzz (deps.sh).
#
# Usage: package.sh BUILD_DIR DIST_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
dist=$2
cache=${VANTLE_CACHE:-$HOME/.cache/vantle}
# shellcheck source=scripts/windows/deps.sh
source "$here/deps.sh"
qt_prefix=$cache/qt-$qt_version-$(options_key "${qt_options[@]}")
hb_prefix=$cache/harfbuzz-$harfbuzz_version-$(options_key harfbuzz)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The commit's time stands for "now" wherever a time would be written: strip stamps the DLLs
# and programs it rewrites with it, and the zip's entries are dated with it.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 315532800)}
export SOURCE_DATE_EPOCH=$epoch
out=$dist/vantle
rm -rf "$out"
mkdir -p "$out/platforms" "$out/styles" "$out/imageformats" "$out/licenses"

cp "$build/vantle.exe" "$build/vantle-render.exe" "$out/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt_prefix/bin/$dll.dll" "$out/"; done
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$out/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$out/styles/"
cp "$qt_prefix/plugins/imageformats/qjpeg.dll" "$out/imageformats/"
gcc_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
winpthreads=/usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
cp "$gcc_runtime/libstdc++-6.dll" "$gcc_runtime/libgcc_s_seh-1.dll" "$winpthreads" "$out/"
find "$out" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
x86_64-w64-mingw32-strip --strip-unneeded "$out/vantle.exe" "$out/vantle-render.exe"

# The picture of the window and the readers look for their plugins beside the program.
printf '[Paths]\nPlugins = .\n' >"$out/qt.conf"

sed "s/@VERSION@/$version/g" "$here/README.txt" | sed 's/$/\r/' >"$out/README.txt"
cp "$qt_prefix/LICENSE.LGPL3" "$out/licenses/Qt-LGPL-3.0.txt"
cp "$hb_prefix/COPYING" "$out/licenses/HarfBuzz-COPYING.txt"
# The licence text names each source by its Debian source package and version.
# "NAME VERSION" of the source package of upstream version VERSION fetched into $cache/src
# (fetch_source), from its .dsc.
fetched_source() {
  local dsc
  dsc=$(find "$cache/src" -maxdepth 1 -name "$1_$2[+~-]*.dsc" | sort -V | tail -1)
  [ -n "$dsc" ] || { echo "package.sh: no .dsc of $1 $2 in $cache/src" >&2; return 1; }
  echo "$1 $(awk '/^Version:/ { print $2; exit }' "$dsc")"
}
# "NAME VERSION" of the source package of the installed package that holds FILE, followed by
# the sources it was built with ("with gcc-12 12.2.0-14") where the package names them.
installed_source() {
  local package built
  package=$(dpkg -S "$1" | sed -n '1s/: .*//p')
  [ -n "$package" ] || { echo "package.sh: no installed package holds $1" >&2; return 1; }
  dpkg-query -W -f='${source:Package} ${source:Version}' "$package"
  built=$(dpkg-query -W -f='${Built-Using}' "$package" | sed 's/ (= \([^)]*\))/ \1/g')
  [ -z "$built" ] || echo " with $built"
}
qt_source=$(fetched_source qt6-base "$qt_version")
hb_source=$(fetched_source harfbuzz "$harfbuzz_version")
gcc_runtime_source=$(installed_source "$gcc_runtime/libstdc++-6.dll")
winpthreads_source=$(installed_source "$winpthreads")
# The Wine package add_wintab_headers unpacked, in the version the private package lists
# name (the file name of a version with an epoch writes its colon as %3a).
private_apt_lists
wine_headers=$(private_apt download --print-uris libwine-dev |
  sed -n "s/^'[^']*' libwine-dev_\([^_]*\)_.*/libwine-dev \1/p" | sed 's/%3a/:/')
[ -n "$wine_headers" ] || { echo "package.sh: no version of libwine-dev" >&2; exit 1; }
cat >"$out/licenses/Qt-SOURCE.txt" <<TXT
Qt $qt_version (qtbase) is used under the GNU Lesser General Public License version 3
(Qt-LGPL-3.0.txt). Its DLLs here were built from the Debian source package $qt_source
(Qt's qtbase-everywhere-src-$qt_version), with two changes made by Vantle's build script
scripts/windows/deps.sh: the pen-tablet headers wintab.h and pktdef.h, missing from
Debian's source, are Wine's LGPL copies (Debian package $wine_headers), and one
preprocessor test in src/plugins/platforms/windows/qwindowswindow.cpp also asks for OpenGL,
which is not built. You may replace the DLLs with your own build of the same Qt version.
HarfBuzz $harfbuzz_version is used under the Old MIT licence (HarfBuzz-COPYING.txt), built from
the Debian source package $hb_source.
The MinGW-w64 runtime (libstdc++, libgcc, winpthreads) is under the GCC Runtime Library
Exception and the MIT licence; its DLLs here come from the Debian source packages
$gcc_runtime_source (libstdc++, libgcc) and $winpthreads_source (winpthreads).
TXT
sed -i 's/$/\r/' "$out/licenses/Qt-SOURCE.txt"

# The same commit gives the same zip, byte for byte: every entry dated the commit's time (in
# UTC, as zip stores local times), the entries in one order, the same permissions, no extra
# fields (owners, precise times). Its SHA-256 goes beside it, as sha256sum -c reads it.
find "$out" -type d -exec chmod 755 {} +
find "$out" -type f -exec chmod 644 {} +
chmod 755 "$out/vantle.exe" "$out/vantle-render.exe"
find "$out" -exec touch -h -d "@$epoch" {} +
zip_name=vantle-$version-windows-x64.zip
rm -f "$dist/$zip_name" "$dist/$zip_name.sha256"
(cd "$dist" && find vantle -print | LC_ALL=C sort |
  TZ=UTC zip -q -X -D -9 "$zip_name" -@ &&
  sha256sum "$zip_name" >"$zip_name.sha256")
echo "$dist/$zip_name"
