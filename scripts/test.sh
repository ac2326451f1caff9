#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, checks the formatting and the layering of the includes,
# builds Vantle and runs the whole test suite three times: in an optimised build with warnings
# as errors, with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the
# run, and in the Windows build under Wine (scripts/windows.sh, which also packs the zip).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Before building: every source is formatted.
bash scripts/check_format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTLE_WERROR=ON
# No include runs up the layers, as the configured build's targets define them.
bash scripts/check_layers.sh build/layers.txt
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTLE_WERROR=ON -DVANTLE_SANITIZE=ON \
      -DVANTLE_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

bash scripts/windows.sh
