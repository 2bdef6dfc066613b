#!/usr/bin/env python3
"""Search and replace with a saved profile in a real window: the editor is
started under Xvfb on a copy of the sample level (it opens on the sprite
layer). Layer > "Replace Events..." (Alt+L, R) opens "Search and Replace
Events"; Alt+P goes to the profile box, F4 opens it and real keys choose the
profile the bundled QMP.ini keeps ("Fruit to orbs": events 40-43 become event
25); a real click on Apply (the bottom right button), Return confirms "N
changes made." and Alt+C is Cancel (screenshot SCREENSHOT_dialog.png).
Ctrl+S saves: the events read back by tessellate-cli are the original ones
with exactly those replaced (difficulty and illumination kept, parameters
cleared). Ctrl+Z then takes the whole replace back, checked through another
save; the editor exits with code 0.

Usage: real_window_replace_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import real_window_layer_size_test as layer_size  # noqa: E402
import xwindow  # noqa: E402

WINDOW_SECONDS = 20
SAVE_SECONDS = 15
TITLE = "Search and Replace Events"
# Apply ends the row of buttons along the bottom: this far inside the
# dialog's bottom right corner is always on it.
APPLY_INSET = 20
FOUND = {40, 41, 42, 43}
REPLACEMENT = 25
KEEPS = 0x700  # difficulty and illumination

Failure = paint.Failure


def click_apply(dialog):
    paint.xdotool("mousemove", dialog.x + dialog.width - APPLY_INSET, dialog.y + dialog.height - APPLY_INSET)
    paint.xdotool("click", 1)


def check_replace(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    original = paint.level_info(cli, level)
    expected = [REPLACEMENT | (e & KEEPS) if e & 0xFF in FOUND else e for e in original["events"]]
    changes = sum(1 for a, b in zip(original["events"], expected) if a != b)
    if not changes:
        raise Failure("the sample level holds none of the events the profile finds")
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: process.poll() is None)
        if not window:
            raise Failure("no editor window within %d s (exit code %s)" % (WINDOW_SECONDS, process.poll()))
        display.activate(window)
        time.sleep(paint.SETTLE_SECONDS)

        paint.xdotool("key", "alt+l")
        paint.xdotool("key", "r")
        dialog = layer_size.wait_window(display, process, TITLE)
        paint.xdotool("key", "alt+p")
        paint.xdotool("key", "F4")
        time.sleep(0.3)
        paint.xdotool("key", "Down")
        paint.xdotool("key", "Return")
        paint.run(["import", "-window", "root", shot.replace(".png", "_dialog.png")])
        click_apply(dialog)
        layer_size.wait_window(display, process, "Tessellate")
        paint.xdotool("key", "Return")
        layer_size.wait_closed(display, "Tessellate")
        paint.xdotool("key", "alt+c")
        layer_size.wait_closed(display, TITLE)
        display.activate(window)

        saved = paint.save_and_read(cli, level, SAVE_SECONDS)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot])
        if saved["events"] != expected:
            width = saved["layers"][3]["width"]
            wrong = [(i % width, i // width, hex(a), hex(b))
                     for i, (a, b) in enumerate(zip(saved["events"], expected)) if a != b][:10]
            raise Failure("the saved events differ from the profile's replace: (x, y, saved, expected) %s" % wrong)
        if saved["layers"] != original["layers"]:
            raise Failure("the replace changed the layers")

        paint.xdotool("key", "ctrl+z")
        undone = paint.save_and_read(cli, level, SAVE_SECONDS)
        if undone["events"] != original["events"]:
            raise Failure("Ctrl+Z did not take the replace back")

        paint.close_editor(display, window, process)
        return "profile \"Fruit to orbs\" replaced %d events; saved and read back; undone" % changes
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_replace, "tsl-replace-")


if __name__ == "__main__":
    sys.exit(main())
