#!/usr/bin/env python3
"""A layer's size through "Layer properties" in a real window: the editor is
started under Xvfb on a copy of the sample level; Ctrl+5 opens the dialog on
layer 5, real keys type a smaller width and height into the "&Width" field
(Alt+W) and the "&Height" field after it (Tab) and press Enter; the question about the tiles
that would be lost is answered Yes (the screenshots SCREENSHOT_dialog.png and
..._question.png show both). Ctrl+S saves: the file read back by
tessellate-cli holds layer 5 at the new size with the cells of the kept
rectangle, and nothing else changed. Ctrl+Z then brings back the old size
with every cut cell, checked through another save; the editor exits with 0.

Usage: real_window_layer_size_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import xwindow  # noqa: E402

WINDOW_SECONDS = 20
DIALOG_SECONDS = 10
SAVE_SECONDS = 15
LAYER = 4            # "5: Background layer "
NEW_SIZE = (40, 12)

Failure = paint.Failure


def wait_window(display, process, title, shot=None):
    window = display.wait_for(title, DIALOG_SECONDS, lambda: process.poll() is None)
    if not window:
        raise Failure("no %r window within %d s" % (title, DIALOG_SECONDS))
    display.activate(window)
    time.sleep(0.5)
    if shot:
        paint.run(["import", "-window", "root", shot])
    return window


def wait_closed(display, title):
    end = time.monotonic() + DIALOG_SECONDS
    while display.find(title) and time.monotonic() < end:
        time.sleep(0.1)
    if display.find(title):
        raise Failure("%r did not close" % title)


def kept_rectangle(layer, width, height):
    return [layer["tiles"][y * layer["width"] + x] for y in range(height) for x in range(width)]


def check_layer_size(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    original = paint.level_info(cli, level)
    old = original["layers"][LAYER]
    if sum(1 for t in kept_rectangle(old, old["width"], old["height"]) if t) == \
            sum(1 for t in kept_rectangle(old, *NEW_SIZE) if t):
        raise Failure("the sample's layer 5 has no tile outside %dx%d: the question would not come" % NEW_SIZE)
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: process.poll() is None)
        if not window:
            raise Failure("no editor window within %d s (exit code %s)" % (WINDOW_SECONDS, process.poll()))
        display.activate(window)
        time.sleep(paint.SETTLE_SECONDS)

        paint.xdotool("key", "ctrl+5")
        wait_window(display, process, "Layer properties")
        # "&Width" shares its mnemonic with "Tile &width": the field comes first.
        paint.xdotool("key", "alt+w")
        for key, value in ((None, NEW_SIZE[0]), ("Tab", NEW_SIZE[1])):
            if key:
                paint.xdotool("key", key)
            paint.xdotool("key", "ctrl+a")
            paint.xdotool("type", "--delay", "40", str(value))
        paint.run(["import", "-window", "root", shot.replace(".png", "_dialog.png")])
        paint.xdotool("key", "Return")
        wait_window(display, process, "Tessellate", shot.replace(".png", "_question.png"))
        paint.xdotool("key", "alt+y")
        wait_closed(display, "Layer properties")
        display.activate(window)

        saved = paint.save_and_read(cli, level, SAVE_SECONDS)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot])
        layer = saved["layers"][LAYER]
        if (layer["width"], layer["height"]) != NEW_SIZE:
            raise Failure("layer 5 was saved at %dx%d, not %dx%d" % ((layer["width"], layer["height"]) + NEW_SIZE))
        if layer["tiles"] != kept_rectangle(old, *NEW_SIZE):
            raise Failure("the kept rectangle of layer 5 changed")
        for index, other in enumerate(saved["layers"]):
            if index != LAYER and other != original["layers"][index]:
                raise Failure("layer %d changed too" % (index + 1))
        if saved["events"] != original["events"]:
            raise Failure("the events changed")

        paint.xdotool("key", "ctrl+z")
        undone = paint.save_and_read(cli, level, SAVE_SECONDS)
        if undone["layers"][LAYER] != old:
            raise Failure("Ctrl+Z did not bring back layer 5 at %dx%d with its cut cells" % (
                old["width"], old["height"]))

        paint.close_editor(display, window, process)
        return "layer 5 %dx%d -> %dx%d through the dialog, saved and read back; undone" % (
            (old["width"], old["height"]) + NEW_SIZE)
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_layer_size, "tsl-layer-size-")


if __name__ == "__main__":
    sys.exit(main())
