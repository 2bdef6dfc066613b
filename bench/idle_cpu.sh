#!/usr/bin/env bash
# ratio idle-cpu: the editor open, visible and showing the sample level on a
# 24-bit Xvfb screen. After it has settled, its CPU time (user + system) over
# a stretch of wall time, divided by that wall time. Fails over the limit,
# and when the editor cannot be measured at all (no window, or it exited).
# Usage: bench/idle_cpu.sh BIN_DIR [SECONDS [LEVEL NAME [LIMIT]]]
# LEVEL (default: the sample level) is the level shown, NAME (default
# idle-cpu) the name of the ratio printed, LIMIT (default 0.10) its limit.
set -euo pipefail

# Runs on the Xvfb display (the script calls itself through xvfb-run);
# prints the ratio.
measure() {
    local bin_dir="$1" level="$2" seconds="$3" xwindow="$4" log="$5"
    "$bin_dir/tessellate" "$level" </dev/null >"$log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    if ! python3 "$xwindow" activate "Fennick - " 30 >/dev/null; then
        echo "idle-cpu: the editor showed no window within 30 s" >&2
        cat "$log" >&2
        return 1
    fi
    sleep 2   # the first paint and the tile cache build are not idle time
    local t0 w0 t1 w1
    t0="$(cpu_ticks)" || { echo "idle-cpu: the editor exited while settling" >&2; return 1; }
    w0="$(date +%s.%N)"
    sleep "$seconds"
    t1="$(cpu_ticks)" || { echo "idle-cpu: the editor exited while measured" >&2; return 1; }
    w1="$(date +%s.%N)"
    awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$w0" -v e="$w1" \
        'BEGIN { printf "%.4f\n", (t / hz) / (e - s) }'
}

# utime + stime of $pid in clock ticks: fields 14 and 15 of its stat line,
# the 12th and 13th after the ")" that ends the command name.
cpu_ticks() {
    local stat rest fields
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 1
    rest="${stat##*) }"
    read -r -a fields <<<"$rest"
    echo $((fields[11] + fields[12]))
}

if [ "${1:-}" = "--on-display" ]; then
    shift
    measure "$@"
    exit
fi

bin_dir="$(cd "$1" && pwd)"
seconds="${2:-10}"
limit="${5:-0.10}"
here="$(cd "$(dirname "$0")" && pwd)"
xwindow="$here/../tests/app/window/xwindow.py"
level="${3:-$bin_dir/levels/demo.qmp}"
name="${4:-idle-cpu}"
[ -f "$level" ] && level="$(cd "$(dirname "$level")" && pwd)/$(basename "$level")"
for needed in "$bin_dir/tessellate" "$level"; do
    [ -f "$needed" ] || { echo "idle-cpu: $needed is missing" >&2; exit 2; }
done
for tool in xvfb-run xauth python3; do
    command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is not installed (make deps installs it)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A first start with its own settings; the user's stay untouched.
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

ratio="$(timeout -k 5 $((seconds + 60)) xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    bash "$here/idle_cpu.sh" --on-display "$bin_dir" "$level" "$seconds" "$xwindow" "$work/editor.log")"
echo "ratio $name $ratio limit $limit"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }'
