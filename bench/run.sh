#!/usr/bin/env bash
# Builds the benchmarks in Release, generates the drawings they need when missing, runs every
# measure and prints one line per measure: its name, the program's time, the baseline's time
# done in the same run, their ratio, and what else the measure reports (peak memory).
#
# Usage: bench/run.sh [FILTER]   FILTER: a regular expression over the measures' names
# VANTLE_BENCH_BUILD names the build directory (build-bench unless set), so that several
# builds of the measures can live side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v python3 >/dev/null || {
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update && "${sudo_cmd[@]}" apt-get install -y python3
}

build=${VANTLE_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTLE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
export VANTLE_BENCH_DATA=$PWD/$build/bench-data
filter="Measure_${1:-}"

printf '%-34s %12s %12s %8s  %s\n' measure program_ms baseline_ms ratio other
for bench in "$build"/bench_*; do
    [ -x "$bench" ] || continue
    "$bench" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, sys
text = sys.stdin.read()
if not text.strip():
    sys.exit(0)
for b in json.loads(text).get("benchmarks", []):
    name = b["name"].removeprefix("Measure_")
    prog, base, ratio = b.get("program_ms", 0), b.get("baseline_ms", 0), b.get("ratio", 0)
    # Every other counter the measure reports (Google Benchmark adds its own fields, which are
    # not numbers or are named below).
    own = {"program_ms", "baseline_ms", "ratio", "iterations", "real_time", "cpu_time",
           "repetitions", "repetition_index", "threads", "family_index",
           "per_family_instance_index"}
    other = "  ".join("%s=%.3g" % (k, v) for k, v in b.items()
                      if k not in own and isinstance(v, (int, float)) and not isinstance(v, bool))
    print("%-34s %12.1f %12.1f %8.3f  %s" % (name, prog, base, ratio, other))
'
done
