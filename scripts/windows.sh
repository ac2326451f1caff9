#!/usr/bin/env bash
# Builds Vantle for 64-bit Windows on this Debian machine, tests it under Wine and packs the
# zip our users unpack beside the host:
#   - installs what it needs (MinGW-w64 with posix threads, Wine, Xvfb, the host's Qt tools);
#   - builds Qt, HarfBuzz and GoogleTest for Windows once, from Debian's sources, into the
#     cache ${VANTLE_CACHE:-$HOME/.cache/vantle} (Qt takes about 35 minutes on 2 cores;
#     later runs reuse it);
#   - cross-builds vantle.exe, vantle-render.exe and the test programs in build-win/;
#   - runs the test suite under Wine, in the Japanese locale (code page 932), and the
#     real-window test of vantle.exe on a virtual display;
#   - writes dist/vantle-<version>-windows-x64.zip and its SHA-256 beside it.
# With VANTLE_ZIP_ONLY=1 it builds and packs the zip without testing (scripts/reproducible.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${VANTLE_CACHE:-$HOME/.cache/vantle}
mkdir -p "$cache"
jobs=$(nproc)

bash scripts/setup.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 \
  qt6-base-dev-tools ninja-build dpkg-dev xz-utils zip unzip

# shellcheck source=scripts/windows/deps.sh
source scripts/windows/deps.sh
build_qt
build_harfbuzz
build_gtest

# shellcheck source=scripts/windows/wine.sh
source scripts/windows/wine.sh
wine_setup "$root/build-win"

echo "== Building Vantle for Windows in build-win/"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DVANTLE_WERROR=ON -DVANTLE_BENCH=OFF \
      -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
      -DHARFBUZZ_INCLUDE_DIR="$hb_prefix/include/harfbuzz" \
      -DHARFBUZZ_LIBRARY="$hb_prefix/lib/libharfbuzz.a" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run" >/dev/null
if [ "${VANTLE_ZIP_ONLY:-0}" = 1 ]; then
  cmake --build build-win -j"$jobs" --target vantle vantle-render
  bash scripts/windows/package.sh "$root/build-win" "$root/dist"
  exit 0
fi
cmake --build build-win -j"$jobs"

echo "== Testing under Wine"
ctest --test-dir build-win --output-on-failure -j"$jobs"

# The switch of the pen's feedback needs a top-level window, which Wine gives only with a
# display: run on a virtual one, the test must not skip.
VANTLE_REQUIRE_WINDOW=1 xvfb-run -a bash "$wine_run" build-win/test_pen_feedback.exe

zip=$(bash scripts/windows/package.sh "$root/build-win" "$root/dist")

# The zip as a user unpacks it, in a real window; the screenshots are checked by the Linux
# build's tools, built here when the Linux stages have not built them.
echo "== The unpacked zip under Wine in a real window"
if [ ! -x build/x11_shot_check ] || [ ! -x build/x11_close_window ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target x11_shot_check x11_close_window -j"$jobs"
fi
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash tests/x11/wine_test.sh "$zip" build/x11_shot_check \
  tests/data/win_stroke_cp932.txt "$root/build-win"
# One close request ends it, on busy cores, with and without a window manager; and a short
# soak of random real events (scripts/soak.sh runs a long one).
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 CLOSE_TRIES=2 bash tests/x11/close_test.sh "$zip" \
  build/x11_shot_check tests/data/x11_window.txt "$root/build-win"
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 SOAK_EVENTS=200 bash tests/x11/soak_test.sh "$zip" \
  build/x11_shot_check tests/data/x11_window.txt "$root/build-win"
# Wheel notches in a burst on a large drawing: the side panel answers at once and the picture
# settles to the one the notches give slowly.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash tests/x11/burst_test.sh "$zip" \
  build/x11_shot_check tests/data/x11_window.txt "$root/build-win"
# The mark where a stroke would start and the line a paused stroke will add, in the real
# window.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash tests/x11/hover_test.sh "$zip" \
  build/x11_shot_check tests/data/x11_stroke.txt "$root/build-win"
echo "Windows build: $zip"
