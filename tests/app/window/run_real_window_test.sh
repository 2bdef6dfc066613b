#!/usr/bin/env bash
# Runs the real-window test of the editor on its own 24-bit Xvfb screen.
# Usage: run_real_window_test.sh BIN_DIR SCREENSHOT.png [SCRIPT.py]
# (the script defaults to real_window_test.py)
set -euo pipefail
bin_dir="$1"
screenshot="$2"
script="${3:-real_window_test.py}"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in xvfb-run xauth import convert python3 xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed (make deps installs it)"
        exit 1
    fi
done
# -a picks a free display number, so parallel test runs do not meet; the
# outer timeout ends the whole run (the test kills the editor on SIGTERM and
# xvfb-run stops its server) well before ctest's own limit.
exec timeout -k 5 50 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    python3 "$here/$script" "$bin_dir" "$screenshot"
