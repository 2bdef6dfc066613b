#!/usr/bin/env bash
# Builds every fuzz/*.cpp target with clang (libFuzzer + ASan + UBSan) and runs them.
#
#   fuzz/run.sh check [target...]
#       What `make test` runs, the same inputs for the same commit: each target
#       first replays its regression files (fuzz/regressions/<target>/, every
#       input that ever found a fault) and its seeds (fuzz/seeds/<target>/), one
#       file at a time, then explores with a fixed seed for a fixed number of
#       runs (fuzz/check-runs.txt) from a fresh copy of those files. The corpus
#       digest printed after each exploration is the same on every run.
#   fuzz/run.sh explore SECONDS [target...]
#       What `make fuzz` runs: random seeds for SECONDS per target, from a corpus
#       that keeps growing outside the source tree (FUZZ_CORPUS, by default
#       ~/.cache/tessellate-fuzz/<target>), printing each target's executions
#       per second and, for a finding, how to keep it as a regression.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
shift || true
seconds=300
if [ "$mode" = explore ]; then
    seconds=${1:-300}
    shift || true
elif [ "$mode" != check ]; then
    echo "usage: fuzz/run.sh check [target...] | fuzz/run.sh explore SECONDS [target...]" >&2
    exit 2
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTESSELLATE_FUZZ=ON \
    -DTESSELLATE_BUILD_UI=OFF -DTESSELLATE_BUILD_TESTS=OFF -DTESSELLATE_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build "$build"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A smaller quarantine than ASan's 256 MiB: the picture readers may allocate
# 16 million pixels for a few header bytes, and with the default quarantine
# those freed blocks pile up until a long run crosses -rss_limit_mb, a memory
# "finding" that says nothing about the code.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
common=(-rss_limit_mb=2048 -timeout=60 -print_final_stats=1)
# The fixed exploration runs without address randomisation: libFuzzer learns
# from the values the code compares, and some are addresses (the standard
# library compares pointers as integers), which would steer the mutations
# differently on every run.
fixed_addresses=(setarch "$(uname -m)" -R)
if ! "${fixed_addresses[@]}" true 2> /dev/null; then
    echo "warning: setarch -R is not available; the fixed exploration may differ between runs"
    fixed_addresses=()
fi

# The committed inputs of a target, sorted by name: regressions, then seeds.
committed_files() {
    local dir
    for dir in "fuzz/regressions/$1" "fuzz/seeds/$1"; do
        [ -d "$dir" ] && find "$dir" -type f ! -name README.md | LC_ALL=C sort
    done
    return 0
}

# Runs every committed input of a target once; names the first one that fails.
replay() {
    local t=$1 file log
    log=$(mktemp)
    local count=0
    while IFS= read -r file; do
        count=$((count + 1))
        if ! "$build/fuzz/$t" "${common[@]}" "$file" > "$log" 2>&1; then
            tail -n 40 "$log"
            echo "REGRESSION FAILED: $t on $file"
            rm -f "$log"
            return 1
        fi
    done < <(committed_files "$t")
    rm -f "$log"
    echo "   replayed $count committed inputs"
}

stat_of() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }

# The fixed exploration: seed and number of runs from fuzz/check-runs.txt,
# from a fresh corpus made of the committed inputs (copied in name order, so
# libFuzzer meets them in the same order every time).
explore_fixed() {
    local t=$1 runs corpus log status
    runs=$(awk -v t="$t" '$1 == t { print $2 }' fuzz/check-runs.txt)
    if [ -z "$runs" ]; then
        echo "fuzz/check-runs.txt has no line for $t"
        return 1
    fi
    # A name of fixed length in a fixed place, for the same reason as the
    # emptied environment below.
    corpus=$(mktemp -d /tmp/tessellate-corpus.XXXXXXXX)
    log=$(mktemp)
    local n=0 file
    while IFS= read -r file; do
        n=$((n + 1))
        cp "$file" "$corpus/$(printf '%04d' "$n")-$(basename "$file")"
    done < <(committed_files "$t")
    status=0
    # -reload=0: rereading the corpus folder every second would make what is
    # run depend on the clock. The environment is emptied and the program
    # named by a relative path so that the start of the stack, and with it
    # every stack address the code compares, is the same on every machine:
    # with the caller's environment, a longer HOME or PATH steered the
    # mutations elsewhere and CI explored other inputs than a developer.
    "${fixed_addresses[@]}" env -i PATH=/usr/bin:/bin ASAN_OPTIONS="$ASAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" \
        "$build/fuzz/$t" "${common[@]}" -seed=1 -runs="$runs" -reload=0 \
        -artifact_prefix="$build/$t-" \
        "$corpus" > "$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        echo "FUZZ TARGET $t found a problem in its fixed exploration (exit $status);"
        echo "the input is in $build/ (artifact above); see fuzz/README.md to keep it as a regression"
        rm -rf "$corpus" "$log"
        return 1
    fi
    local digest
    digest=$(cd "$corpus" && find . -type f -exec sha1sum {} + | cut -d' ' -f1 | LC_ALL=C sort | sha1sum | cut -c1-12)
    echo "   explored $runs runs with seed 1: corpus $(find "$corpus" -type f | wc -l) inputs, digest $digest," \
        "$(stat_of average_exec_per_sec "$log") exec/s"
    rm -rf "$corpus" "$log"
}

explore_random() {
    local t=$1 root corpus findings log status
    root=${FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/tessellate-fuzz}
    corpus="$root/$t"
    findings="$root/findings"
    mkdir -p "$corpus" "$findings"
    local extra=()
    [ -d "fuzz/regressions/$t" ] && extra+=("fuzz/regressions/$t")
    [ -d "fuzz/seeds/$t" ] && extra+=("fuzz/seeds/$t")
    log=$(mktemp)
    status=0
    local started=$SECONDS cpu runs
    # The processor time as well as libFuzzer's executions per second of wall
    # time: on a busy machine the second reads low.
    local TIMEFORMAT='%U %S'
    cpu=$( { time "$build/fuzz/$t" "${common[@]}" -max_total_time="$seconds" -artifact_prefix="$findings/$t-" \
        "$corpus" "${extra[@]}" > "$log" 2>&1 || echo "status $?" >&2; } 2>&1 )
    if [[ $cpu == *"status "* ]]; then
        status=$(sed -n 's/^status //p' <<< "$cpu")
        cpu=$(grep -v '^status ' <<< "$cpu")
    fi
    runs=$(stat_of number_of_executed_units "$log")
    echo "   ${runs:-?} runs in $((SECONDS - started))s:" \
        "$(stat_of average_exec_per_sec "$log") exec/s," \
        "$(awk -v r="${runs:-0}" '{ t = $1 + $2; if (t > 0) printf "%d", r / t; else printf "?" }' <<< "$cpu") exec per processor second," \
        "corpus $(find "$corpus" -type f | wc -l) inputs in $corpus"
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        local artifact
        artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        echo "FUZZ TARGET $t found a problem (exit $status): ${artifact:-see the output above}"
        echo "To keep it as a regression once understood:"
        echo "  $build/fuzz/$t -minimize_crash=1 -runs=100000 -exact_artifact_path=fuzz/regressions/$t/NAME ${artifact:-ARTIFACT}"
        echo "  $build/fuzz/$t fuzz/regressions/$t/NAME    # fails until the fault is mended"
        echo "  git add fuzz/regressions/$t/NAME           # make test replays it from then on"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

failed=()
for t in "${targets[@]}"; do
    if [ "$mode" = check ]; then
        echo "== $t"
        if ! replay "$t" || ! explore_fixed "$t"; then
            failed+=("$t")
        fi
    else
        echo "== $t for ${seconds}s"
        explore_random "$t" || failed+=("$t")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing: ${#failed[@]} of ${#targets[@]} targets found problems: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran clean"
