#!/usr/bin/env bash
# Packs the Windows program: DIST/vantle/ with vantle.exe at its root and everything it needs
# beside it (Qt's DLLs and plugins, the MinGW runtime, vantle-render.exe, README.txt and the
# licence texts), then DIST/vantle-<version>-windows-x64.zip of that folder. The DLLs are
# stripped. Run by windows.sh after the build; needs $cache's Qt and HarfBuzz (deps.sh).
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
out=$dist/vantle
rm -rf "$out"
mkdir -p "$out/platforms" "$out/styles" "$out/imageformats" "$out/licenses"

cp "$build/vantle.exe" "$build/vantle-render.exe" "$out/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt_prefix/bin/$dll.dll" "$out/"; done
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$out/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$out/styles/"
cp "$qt_prefix/plugins/imageformats/qjpeg.dll" "$out/imageformats/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll \
   /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll \
   /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$out/"
find "$out" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
x86_64-w64-mingw32-strip --strip-unneeded "$out/vantle.exe" "$out/vantle-render.exe"

# The picture of the window and the readers look for their plugins beside the program.
printf '[Paths]\nPlugins = .\n' >"$out/qt.conf"

sed "s/@VERSION@/$version/g" "$here/README.txt" | sed 's/$/\r/' >"$out/README.txt"
cp "$qt_prefix/LICENSE.LGPL3" "$out/licenses/Qt-LGPL-3.0.txt"
cp "$hb_prefix/COPYING" "$out/licenses/HarfBuzz-COPYING.txt"
cat >"$out/licenses/Qt-SOURCE.txt" <<TXT
Qt $qt_version (qtbase) is used under the GNU Lesser General Public License version 3
(Qt-LGPL-3.0.txt). Its DLLs here were built from the Debian source package qt6-base
$(ls "$cache/src" | sed -n 's/^qt6-base_\(.*\)\.dsc$/\1/p' | head -1), whose source is at https://deb.debian.org/debian/pool/main/q/qt6-base/
(upstream: https://download.qt.io/archive/qt/), with two changes made by Vantle's build
script scripts/windows/deps.sh: the pen-tablet headers wintab.h and pktdef.h, missing from
Debian's source, are Wine's LGPL copies (package libwine-dev), and one preprocessor test in
src/plugins/platforms/windows/qwindowswindow.cpp also asks for OpenGL, which is not built.
You may replace the DLLs with your own build of the same Qt version.
HarfBuzz $harfbuzz_version is used under the Old MIT licence (HarfBuzz-COPYING.txt), built from
the Debian source package harfbuzz, https://deb.debian.org/debian/pool/main/h/harfbuzz/.
The MinGW-w64 runtime (libstdc++, libgcc, winpthreads) is under the GCC Runtime Library
Exception and the MIT licence.
TXT
sed -i 's/$/\r/' "$out/licenses/Qt-SOURCE.txt"

zip_name=vantle-$version-windows-x64.zip
rm -f "$dist/$zip_name"
(cd "$dist" && zip -qr9 "$zip_name" vantle)
echo "$dist/$zip_name"
