#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/targets.txt with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes each for SECONDS seconds, one after the other in one
# process each. Prints per target the executions and whether anything was found; exits 1
# when anything was.
#
#     fuzz/run.sh SECONDS [TARGET...]
#
# The build goes to build-fuzz (VANTLE_FUZZ_BUILD overrides it). Each target starts from its
# seeds and the inputs kept in tests/data/fuzz/<target>/, uses fuzz/exchange.dict, and keeps
# what it learns in <build>/fuzz-work/<target>/corpus for the next run. A finding is written
# to <build>/fuzz-work/<target>/findings/ and the target's log is beside it; minimise it with
#     <build>/fuzz_<target> -minimize_crash=1 -runs=10000 FINDING
# and keep it in tests/data/fuzz/<target>/, where the test suite replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
    echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
build=${VANTLE_FUZZ_BUILD:-$root/build-fuzz}

# name, max_len and seed patterns of every target, or of the named ones.
declare -A max_len=() seeds=()
order=()
while read -r name len pats; do
    [[ $name =~ ^[a-z] ]] || continue
    max_len[$name]=$len
    seeds[$name]=$pats
    order+=("$name")
done <"$root/fuzz/targets.txt"
targets=("${order[@]}")
if [ $# -gt 0 ]; then
    targets=("$@")
    for t in "${targets[@]}"; do
        if [ -z "${max_len[$t]:-}" ]; then
            echo "fuzz/run.sh: no target $t (targets: ${order[*]})" >&2
            exit 2
        fi
    done
fi

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz/run.sh: clang++ is not installed (apt-get install clang libclang-rt-14-dev)" >&2
    exit 1
fi
echo "building the fuzz targets in $build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTLE_FUZZ=ON -DVANTLE_TESTS=OFF -DVANTLE_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$build" -j"${VANTLE_FUZZ_JOBS:-2}" "${build_targets[@]}" >"$build/build.log" 2>&1 ||
    { tail -n 50 "$build/build.log" >&2; exit 1; }

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export LC_ALL=C.UTF-8
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

found_any=0
summary=()
for t in "${targets[@]}"; do
    work=$build/fuzz-work/$t
    mkdir -p "$work/corpus" "$work/seeds" "$work/findings"
    rm -f "$work/seeds/"*
    # The seeds, copied so that libFuzzer reads them from one directory; the kept regression
    # inputs are read where they are.
    (
        cd "$root"
        # shellcheck disable=SC2086  # the patterns are globs
        for f in ${seeds[$t]}; do [ -f "$f" ] && cp "$f" "$work/seeds/"; done
    )
    dirs=("$work/corpus" "$work/seeds")
    [ -d "$root/tests/data/fuzz/$t" ] && dirs+=("$root/tests/data/fuzz/$t")

    before=$(find "$work/findings" -type f | wc -l)
    status=0
    "$build/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=25 \
        -rss_limit_mb=2048 -dict="$root/fuzz/exchange.dict" -print_final_stats=1 \
        -artifact_prefix="$work/findings/" "${dirs[@]}" >"$work/log.txt" 2>&1 || status=$?
    after=$(find "$work/findings" -type f | wc -l)

    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | tail -n 1 |
        grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]*' "$work/log.txt" | tail -n 1 | grep -o '[0-9]*$' || true)
    units=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -ne 0 ] || [ "$after" -gt "$before" ]; then
        found_any=1
        finding=$(ls -t "$work/findings" | head -n 1)
        reason=$(grep -m1 -E 'ERROR: |runtime error|fuzz check failed|ALARM|out-of-memory' \
            "$work/log.txt" | sed 's/^[^A-Za-z]*//' | cut -c1-100 || true)
        line=$(printf '%-16s %10s execs  cov %5s  corpus %5s  FOUND %s: %s' "$t" "${execs:-?}" \
            "${cov:-?}" "$units" "${finding:-(no file, exit $status)}" "$reason")
    else
        line=$(printf '%-16s %10s execs  cov %5s  corpus %5s  nothing found' "$t" "${execs:-?}" \
            "${cov:-?}" "$units")
    fi
    echo "$line"
    summary+=("$line")
done

echo
echo "fuzz/run.sh $seconds s per target, $(date -u +%Y-%m-%dT%H:%MZ), logs in $build/fuzz-work/"
printf '%s\n' "${summary[@]}"
exit "$found_any"
