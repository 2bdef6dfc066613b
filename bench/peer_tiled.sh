#!/usr/bin/env bash
# The peer comparison: our converter against the Tiled map editor on the same
# cells, as whole processes.
#   ratio peer-convert-default  tessellate-cli convert of the default-shaped
#                               benchmark level / tiled --export-map of the
#                               same level as TMX (median wall times)
#   ratio peer-convert-large    the same for the 8 x 1023 x 1023 level
#   ratio peer-memory-large     peak RSS of the two on the large level (medians)
# The levels come from tessellate_bench --write-levels, their TMX twins from
# tessellate-cli export-tmx (zlib-compressed layer data, which Tiled keeps
# when it writes the map again). Runs alternate between the two programs so
# a busy spell on the shared machine lands on both. Fails over a limit.
# Usage: bench/peer_tiled.sh BIN_DIR [RUNS]
set -euo pipefail

bin_dir="$(cd "$1" && pwd)"
runs="${2:-7}"
cli="$bin_dir/tessellate-cli"
bench="$bin_dir/tessellate_bench"
for needed in "$cli" "$bench" "$bin_dir/Grassland.qmt" "$bin_dir/QMP.ini"; do
    [ -f "$needed" ] || { echo "peer-tiled: $needed is missing" >&2; exit 2; }
done
for tool in tiled /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "peer-tiled: $tool is not installed (make deps installs it)" >&2; exit 2; }
done
if ! "$cli" export-tmx --help >/dev/null 2>&1; then
    echo "peer-tiled: SKIPPED, this tessellate-cli has no export-tmx command to make the TMX maps Tiled reads"
    exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Tiled keeps settings and session files; they go into the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

"$bench" --write-levels "$work"
for shape in default large; do
    "$cli" export-tmx "$work/bench-$shape.qmp" "$work/bench-$shape.tmx" >/dev/null
done

# Runs a command once; appends its wall time (s) and peak RSS (KiB) to the
# files $2.time and $2.rss.
measure() {
    local out="$1"
    shift
    local start end
    start="$(date +%s.%N)"
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/stderr" || {
        echo "peer-tiled: failed: $*" >&2
        cat "$work/stderr" >&2
        exit 1
    }
    end="$(date +%s.%N)"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }' >>"$out.time"
    tail -n 1 "$work/rss" >>"$out.rss"
}

median() {
    sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.4f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

failed=0
report() {
    local name="$1" value="$2" limit="$3"
    echo "ratio $name $value limit $limit"
    awk -v r="$value" -v l="$limit" 'BEGIN { exit !(r <= l) }' || failed=1
}

for shape in default large; do
    ours="$work/ours-$shape" peer="$work/tiled-$shape"
    for ((run = 0; run < runs; ++run)); do
        measure "$ours" "$cli" convert "$work/bench-$shape.qmp" "$work/out-$shape.qmp"
        measure "$peer" tiled --export-map "$work/bench-$shape.tmx" "$work/out-$shape.tmx"
    done
    ours_time="$(median "$ours.time")" peer_time="$(median "$peer.time")"
    ours_rss="$(median "$ours.rss" | cut -d. -f1)" peer_rss="$(median "$peer.rss" | cut -d. -f1)"
    echo "peer-convert-$shape: tessellate-cli convert ${ours_time} s, ${ours_rss} KiB peak;" \
         "tiled --export-map ${peer_time} s, ${peer_rss} KiB peak (medians of $runs alternating runs," \
         "$(nproc) cores)"
    if [ "$shape" = default ]; then
        report peer-convert-default "$(awk -v a="$ours_time" -v b="$peer_time" 'BEGIN { printf "%.3f", a / b }')" 0.5
    else
        report peer-convert-large "$(awk -v a="$ours_time" -v b="$peer_time" 'BEGIN { printf "%.3f", a / b }')" 0.75
        report peer-memory-large "$(awk -v a="$ours_rss" -v b="$peer_rss" 'BEGIN { printf "%.3f", a / b }')" 0.5
    fi
done
exit "$failed"
