#!/usr/bin/env bash
# Runs the real-window test of the editor on a 24-bit Xvfb screen. Exits 77
# (skipped) when xvfb-run or ImageMagick is not installed.
set -euo pipefail
bin_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in xvfb-run import convert python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
exec xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/real_window_test.py" "$bin_dir"
