#!/usr/bin/env python3
"""The editor in a real window: started under Xvfb (24-bit screen) on a level,
it shows the editor (a screenshot that is not blank, with the window titled
after the level), and exits cleanly with code 0 when its window is closed.

Usage: real_window_test.py BIN_DIR   (run inside xvfb-run by run_real_window_test.sh)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


def screenshot_colours(path):
    """Number of distinct colours and the spread of the grey levels."""
    out = subprocess.run(["convert", path, "-format", "%k %[fx:standard_deviation]", "info:"],
                         check=True, capture_output=True, text=True).stdout.split()
    return int(out[0]), float(out[1])


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    editor = os.path.join(bin_dir, "tessellate")
    work = tempfile.mkdtemp(prefix="tsl-window-")
    try:
        env = dict(os.environ)
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")  # the user's settings stay untouched
        env.pop("QT_QPA_PLATFORM", None)

        bundled = os.path.join(bin_dir, "levels", "demo.qmp")
        if os.path.isfile(bundled):
            level = bundled
        else:
            # No sample level ships yet: convert mode writes a new empty level.
            level = os.path.join(work, "sample.qmp")
            subprocess.run([editor, "/convert:" + level], env=env, check=True, timeout=60,
                           stdin=subprocess.DEVNULL)
            if not os.path.isfile(level):
                fail("convert mode did not write " + level)

        process = subprocess.Popen([editor, level], env=env, stdin=subprocess.DEVNULL)
        display = xwindow.Display()
        try:
            found = wait_for(lambda: display.find("Fennick - "), 30)
            if not found:
                process.kill()
                fail("no window titled 'Fennick - ...' appeared")
            window, title = found
            if os.path.basename(level) not in title:
                process.kill()
                fail("the window title '%s' does not name the level" % title)
            time.sleep(1.5)  # let it paint
            shot = os.path.join(work, "shot.png")
            subprocess.run(["import", "-window", "root", shot], check=True, timeout=30)
            colours, spread = screenshot_colours(shot)
            keep = os.environ.get("TSL_SCREENSHOT")
            if keep:
                shutil.copy(shot, keep)
            if colours < 16 or spread < 0.02:
                process.kill()
                fail("the screenshot looks blank (%d colours, spread %.3f)" % (colours, spread))

            display.request_close(window)
            try:
                code = process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                fail("the editor did not exit after its window was closed")
            if code != 0:
                fail("the editor exited with code %d" % code)
        finally:
            display.close()
        print("PASS: window '%s', %d colours, exit code 0" % (title, colours))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
