#!/usr/bin/env bash
# Builds every fuzz/*.cpp target with clang (libFuzzer + ASan + UBSan) and runs
# each for a bounded time, seeded from fuzz/seeds/<target>/ when present.
# Usage: fuzz/run.sh [seconds-per-target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESSELLATE_FUZZ=ON \
    -DTESSELLATE_BUILD_UI=OFF -DTESSELLATE_BUILD_TESTS=OFF -DTESSELLATE_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build "$build"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/*.cpp; do
        [ -e "$src" ] || continue
        targets+=("$(basename "$src" .cpp)")
    done
fi
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
for t in "${targets[@]}"; do
    work="$build/corpus/$t"
    mkdir -p "$work"
    seeds=()
    [ -d "fuzz/seeds/$t" ] && seeds+=("fuzz/seeds/$t")
    echo "== fuzzing $t for ${seconds}s"
    "$build/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
        -print_final_stats=0 -artifact_prefix="$build/" "$work" "${seeds[@]}" 2>&1 | tail -n 3
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
        echo "fuzz target $t found a problem (exit $status)"
        exit 1
    fi
done
echo "fuzzing: ${#targets[@]} targets ran clean"
