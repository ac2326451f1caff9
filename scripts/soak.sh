#!/usr/bin/env bash
# A long soak in the real window: EVENTS random real events (3000 unless given) from a fixed
# seed, then a stroke and OK, on the sanitizer build (build-asan/, AddressSanitizer and
# UndefinedBehaviorSanitizer, any report fails) under Xvfb, and on the Windows zip under Wine
# when dist/ holds one (scripts/windows.sh makes it). Prints per run the events, the time and
# the resident memory; see tests/x11/soak_test.sh for the checks.
#
#     bash scripts/soak.sh [EVENTS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export SOAK_EVENTS=${1:-3000} SOAK_SEED=${2:-1}

bash scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTLE_WERROR=ON -DVANTLE_SANITIZE=ON \
      -DVANTLE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)" --target vantle x11_shot_check x11_close_window

echo "== Soak of the sanitizer build: $SOAK_EVENTS events, seed $SOAK_SEED"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  bash tests/x11/soak_test.sh build-asan/vantle build-asan/x11_shot_check \
    tests/data/x11_window.txt build-asan

zip=$(find dist -maxdepth 1 -name 'vantle-*-windows-x64.zip' 2>/dev/null | sort | tail -1)
if [ -z "$zip" ]; then
  echo "== No Windows zip in dist/: run scripts/windows.sh to make one, then this again"
  exit 0
fi
echo "== Soak of $zip under Wine: $SOAK_EVENTS events, seed $SOAK_SEED"
bash scripts/setup.sh wine wine64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  qt6-base-dev-tools ninja-build dpkg-dev xz-utils zip unzip
cache=${VANTLE_CACHE:-$HOME/.cache/vantle}
# shellcheck source=scripts/windows/deps.sh
source scripts/windows/deps.sh
build_qt
# shellcheck source=scripts/windows/wine.sh
source scripts/windows/wine.sh
wine_setup "$root/build-win"
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 bash tests/x11/soak_test.sh "$zip" build-asan/x11_shot_check \
  tests/data/x11_window.txt build-asan
