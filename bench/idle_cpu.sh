#!/usr/bin/env bash
# ratio idle-cpu: the editor open, visible and showing a level on a 24-bit
# Xvfb screen for 10 seconds; its CPU seconds divided by the wall seconds.
# Usage: bench/idle_cpu.sh BIN_DIR [SECONDS]
set -euo pipefail
bin_dir="$(cd "$1" && pwd)"
seconds="${2:-10}"
limit=0.10
if ! command -v xvfb-run >/dev/null; then
    echo "idle-cpu: xvfb-run is not installed; not measured" >&2
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

level="$bin_dir/levels/demo.qmp"
if [ ! -f "$level" ]; then
    level="$work/sample.qmp"
    "$bin_dir/tessellate" "/convert:$level" </dev/null >/dev/null 2>&1 || true
fi
[ -f "$level" ] || level=""

ratio="$(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1/tessellate" ${2:+"$2"} </dev/null >/dev/null 2>&1 &
    pid=$!
    start=$(date +%s.%N)
    sleep "$3"
    # utime and stime (fields 14 and 15) in clock ticks; the command name in
    # field 2 holds no blanks here.
    read -r -a stat < "/proc/$pid/stat"
    end=$(date +%s.%N)
    ticks=$((stat[13] + stat[14]))
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" "BEGIN { printf \"%.4f\", (t / hz) / (e - s) }"
' idle "$bin_dir" "$level" "$seconds")"
echo "ratio idle-cpu $ratio limit $limit"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }'
