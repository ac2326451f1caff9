#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantle (Release, in build/) and shows a drawing.
# The add-on's window is not written yet, so for now this renders the sample drawing
# samples/sample.txt with the companion tool vantle-render into build/sample.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTLE_WERROR=ON
cmake --build build -j"$(nproc)" --target vantle-render

./build/vantle-render samples/sample.txt build/sample.png
echo "The sample drawing is rendered in $(pwd)/build/sample.png"
