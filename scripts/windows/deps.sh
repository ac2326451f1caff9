# The Windows builds of the libraries Vantle needs, made once from Debian's own sources and
# kept in the cache ($cache, set by windows.sh): Qt's base module (Core, Gui, Widgets, Test,
# the windows and offscreen platforms, the Windows style, the JPEG reader), HarfBuzz and
# GoogleTest. Each lands in a folder named after its version and a hash of the options it was
# built with, so changing an option builds it again beside the old one. Sourced by windows.sh.

qt_version=6.4.2
harfbuzz_version=6.0.0
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain=$here/mingw-toolchain.cmake

# What Qt is built with. Everything the program does not use is left out: it would only make
# the build longer and the zip larger. The third-party libraries are Qt's own copies, since
# Windows has none of them.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_tabletevent=ON
  -DFEATURE_jpeg=ON -DFEATURE_png=ON -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)

# A short hash of the words given and of the toolchain file: the folder name of a build.
# Raise recipe when a build step below changes in a way its options do not show.
recipe=1
options_key() {
  { echo "recipe $recipe"; printf '%s\n' "$@"; cat "$toolchain"; } | sha256sum | cut -c1-12
}

# The machine's own apt source of Debian's main component for its release, printed as "URI
# SUITE KEYRING": the first enabled source of type deb whose suite is the release's codename
# and whose components include main, in the order apt reads the files (sources.list, then
# the *.list and *.sources files of sources.list.d; other files there, such as *.disabled,
# are no sources). KEYRING is the keyring file its Signed-By names, else Debian's archive
# keyring; fingerprints or a key written into the file are not a file and are passed over.
# ETC is the folder of apt's configuration, /etc/apt unless given.
debian_source() {
  local etc=${1:-/etc/apt} suite file form found uri keyring
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  for file in "$etc/sources.list" "$etc"/sources.list.d/*; do
    case $file in
      *.list) form=list ;;
      *.sources) form=deb822 ;;
      *) continue ;;
    esac
    [ -f "$file" ] || continue
    # Each source becomes the fields of a deb822 stanza; check() prints the first that fits.
    # One-line form: "deb [option=value ...] URI SUITE COMPONENT...". deb822 form: stanzas
    # of "Field: value" lines parted by blank lines, where a line that starts with a blank
    # continues the field above it.
    found=$(awk -v form="$form" -v suite="$suite" '
      function has(list, word,   n, a, k) {
        n = split(list, a, /[ \t]+/)
        for (k = 1; k <= n; k++) if (a[k] == word) return 1
        return 0
      }
      function check(   u) {
        if (!done && has(types, "deb") && tolower(enabled) != "no" && has(suites, suite) &&
            has(comps, "main")) {
          split(uris, u, /[ \t]+/)
          print u[1], (signed ~ /^\/[^ \t]*$/ ? signed : "")
          done = 1
        }
        types = uris = suites = comps = signed = enabled = field = ""
      }
      form == "list" {
        sub(/#.*/, "")
        if (NF == 0) next
        types = $1; i = 2
        if ($2 ~ /^\[/) {
          for (; i <= NF; i++) {
            w = $i; gsub(/[][]/, "", w)
            if (w ~ /^signed-by=/) signed = substr(w, 11)
            if ($i ~ /\]$/) { i++; break }
          }
        }
        uris = $i; suites = $(i + 1)
        for (j = i + 2; j <= NF; j++) comps = comps " " $j
        check()
        next
      }
      /^#/ { next }
      /^[ \t]*$/ { check(); next }
      /^[ \t]/ { if (field == "signed-by") signed = signed " " $0; next }
      {
        field = tolower(substr($0, 1, index($0, ":") - 1))
        value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (field == "types") types = value
        else if (field == "uris") uris = value
        else if (field == "suites") suites = value
        else if (field == "components") comps = value
        else if (field == "signed-by") signed = value
        else if (field == "enabled") enabled = value
      }
      END { check() }' "$file")
    if [ -n "$found" ]; then
      read -r uri keyring <<<"$found"
      echo "$uri $suite ${keyring:-/usr/share/keyrings/debian-archive-keyring.gpg}"
      return 0
    fi
  done
  echo "debian_source: no enabled apt source of type deb for $suite with component main" \
    "in $etc/sources.list or $etc/sources.list.d/*.list, *.sources" >&2
  return 1
}

# Runs apt-get on a private state under the cache that lists Debian's packages and source
# packages, from the archive the machine's own apt sources name (debian_source), so the
# machine's own apt sources and lists stay as they are.
private_apt() {
  local state=$cache/apt
  mkdir -p "$state/etc" "$state/lists/partial" "$state/archives/partial"
  local found uri suite keyring kind
  found=$(debian_source /etc/apt) || return 1
  read -r uri suite keyring <<<"$found"
  for kind in deb deb-src; do
    printf '%s [signed-by=%s] %s %s main\n' "$kind" "$keyring" "$uri" "$suite"
  done >"$state/etc/sources.list"
  apt-get -o Dir::Etc::SourceList="$state/etc/sources.list" \
          -o Dir::Etc::SourceParts=/nonexistent \
          -o Dir::State::Lists="$state/lists" -o Dir::State::Status=/var/lib/dpkg/status \
          -o Dir::Cache::Archives="$state/archives" -o Debug::NoLocking=1 \
          -o APT::Sandbox::User=root "$@"
}

# Fetches the private package lists once.
private_apt_lists() {
  if [ ! -s "$cache/apt/lists.stamp" ]; then
    private_apt update >&2
    date >"$cache/apt/lists.stamp"
  fi
}

# Unpacks Debian's source of PACKAGE (upstream tarball only) into $cache/src and prints the
# folder it made.
fetch_source() {
  local package=$1 folder_glob=$2
  mkdir -p "$cache/src"
  local found
  found=$(find "$cache/src" -maxdepth 1 -type d -name "$folder_glob" | head -1)
  if [ -z "$found" ]; then
    private_apt_lists
    (cd "$cache/src" && private_apt source --download-only "$package" >&2)
    local tarball
    tarball=$(find "$cache/src" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -1)
    tar -C "$cache/src" -xf "$tarball"
    found=$(find "$cache/src" -maxdepth 1 -type d -name "$folder_glob" | head -1)
  fi
  [ -n "$found" ] || { echo "no source folder $folder_glob for $package" >&2; return 1; }
  echo "$found"
}

# Debian's Qt source leaves out the pen-tablet (Wintab) headers that the windows platform
# needs; Wine's copies (LGPL, in libwine-dev) stand in. The package is only unpacked.
add_wintab_headers() {
  local qtsrc=$1 dest=$1/src/3rdparty/wintab
  [ -f "$dest/wintab.h" ] && return 0
  local tmp
  tmp=$(mktemp -d)
  private_apt_lists
  (cd "$tmp" && private_apt download libwine-dev >&2)
  dpkg-deb -x "$tmp"/libwine-dev_*.deb "$tmp/x"
  mkdir -p "$dest"
  cp "$tmp/x/usr/include/wine/wine/windows/pktdef.h" "$dest/"
  # Wine's wintab.h names its A/W variants with Wine's own macros, and Qt declares the Wintab
  # entry points with the calling-convention macro API of the original headers.
  cat >"$dest/wintab.h" <<'SHIM'
#pragma once
#include <windows.h>
#ifndef API
#define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine_wintab.h"
SHIM
  cp "$tmp/x/usr/include/wine/wine/windows/wintab.h" "$dest/wine_wintab.h"
  rm -rf "$tmp"
}

# Qt 6.4.2 leaves its dynamic-OpenGL test in the windows platform when OpenGL is switched off,
# where the OpenGL classes it names do not exist; the test then has nothing to ask.
patch_qt_source() {
  local file=$1/src/plugins/platforms/windows/qwindowswindow.cpp
  grep -q 'QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)' "$file" ||
    sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$file"
}

build_qt() {
  qt_prefix=$cache/qt-$qt_version-$(options_key "${qt_options[@]}")
  [ -f "$qt_prefix/.complete" ] && return 0
  echo "== Building Qt $qt_version for Windows into $qt_prefix (about 35 minutes on 2 cores)"
  local src
  src=$(fetch_source qt6-base "qtbase-everywhere-src-$qt_version")
  add_wintab_headers "$src"
  patch_qt_source "$src"
  local bld=$cache/build/qt-$qt_version
  rm -rf "$bld" "$qt_prefix"
  cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qt_options[@]}" >"$cache/qt-configure.log"
  cmake --build "$bld" -j"$(nproc)"
  cmake --install "$bld" >/dev/null
  cp "$src/LICENSES/LGPL-3.0-only.txt" "$qt_prefix/LICENSE.LGPL3" 2>/dev/null ||
    cp "$src/LICENSE.LGPL3" "$qt_prefix/LICENSE.LGPL3"
  rm -rf "$bld"
  touch "$qt_prefix/.complete"
}

# HarfBuzz for the program's vertical forms: Debian's source compiled as its single-file
# build (src/harfbuzz.cc) into a static library, with its headers.
build_harfbuzz() {
  hb_prefix=$cache/harfbuzz-$harfbuzz_version-$(options_key harfbuzz)
  [ -f "$hb_prefix/.complete" ] && return 0
  echo "== Building HarfBuzz $harfbuzz_version for Windows into $hb_prefix"
  local src
  src=$(fetch_source harfbuzz "harfbuzz-$harfbuzz_version")
  rm -rf "$hb_prefix"
  mkdir -p "$hb_prefix/lib" "$hb_prefix/include/harfbuzz"
  x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -fno-exceptions -fno-rtti -DNDEBUG \
    -c "$src/src/harfbuzz.cc" -o "$hb_prefix/lib/harfbuzz.o"
  x86_64-w64-mingw32-gcc-ar-posix rcs "$hb_prefix/lib/libharfbuzz.a" "$hb_prefix/lib/harfbuzz.o"
  rm "$hb_prefix/lib/harfbuzz.o"
  cp "$src"/src/hb.h "$src"/src/hb-*.h "$hb_prefix/include/harfbuzz/"
  cp "$src/COPYING" "$hb_prefix/COPYING"
  touch "$hb_prefix/.complete"
}

# GoogleTest from the sources Debian's libgtest-dev installs, with GoogleMock.
build_gtest() {
  local version
  version=$(dpkg-query -W -f='${Version}' libgtest-dev 2>/dev/null || echo unknown)
  gtest_prefix=$cache/googletest-${version%%-*}-$(options_key googletest)
  [ -f "$gtest_prefix/.complete" ] && return 0
  echo "== Building GoogleTest for Windows into $gtest_prefix"
  local bld=$cache/build/googletest
  rm -rf "$bld" "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$bld" -j"$(nproc)"
  cmake --install "$bld" >/dev/null
  rm -rf "$bld"
  touch "$gtest_prefix/.complete"
}
