#!/usr/bin/env python3
"""A warp with its target through "Set event" in a real window: the editor is
started under Xvfb on a copy of the sample level and switched to the sprite
layer with the 4 key. Over an empty cell the E key opens "Set event" with the
tree focused; keys open "Gameplay" and "Area" and choose "Warp Source", Tab
goes to its first parameter ("Warp Id") where 37 is typed, two more Tabs reach
"Fast" where 1 is typed, and Return is OK (the screenshot
SCREENSHOT_dialog.png shows the dialog just before). Ctrl+S saves; the file
read back by tessellate-cli must hold exactly that event word in that cell and
nothing else changed.

Usage: real_window_event_parameter_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_event_test as events  # noqa: E402
import real_window_paint_test as paint  # noqa: E402
import xwindow  # noqa: E402

TILE = paint.TILE
SPRITE_LAYER = events.SPRITE_LAYER
WARP_ID = 37
# The [Events] row of "Warp Source": its parameters and their bit widths.
WARP_PARAMETERS = ("Warp Id", 8), ("Show Anim", 1), ("Fast", 1)
Failure = paint.Failure


def warp_word(warp_source):
    """The word the keys below should give: Warp Id 37, Fast 1."""
    return warp_source | WARP_ID << 12 | 1 << (12 + 8 + 1)


def check_config(bin_dir):
    config = os.path.join(bin_dir, "QMP.ini")
    warp_source = events.event_named(config, "Warp Source")
    with open(config, encoding="latin-1") as lines:
        row = [line for line in lines if line.startswith("%d=" % warp_source)][0]
    fields = [f.strip() for f in row.split("=", 1)[1].split("|")][5:]
    shown = tuple((f.split(":")[0], int(f.split(":")[1])) for f in fields)
    if shown != WARP_PARAMETERS:
        raise Failure("QMP.ini's Warp Source has the parameters %s, this test expects %s" % (shown, WARP_PARAMETERS))
    return warp_source


def empty_cell(level, size):
    width = level["layers"][SPRITE_LAYER]["width"]
    for x, y in events.cells_in_view(level, size):
        if level["events"][y * width + x] == 0:
            return x, y
    raise Failure("the layer view shows no empty cell of the sprite layer")


def check_warp(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    warp_source = check_config(bin_dir)
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", events.WINDOW_SECONDS, lambda: process.poll() is None)
        if not window:
            raise Failure("no editor window within %d s (exit code %s)" % (events.WINDOW_SECONDS, process.poll()))
        display.activate(window)
        time.sleep(paint.SETTLE_SECONDS)
        paint.run(["import", "-window", "root", shot])
        origin = paint.layer_client_origin(shot, window)
        size = paint.client_size(shot, origin, window)
        paint.xdotool("mousemove", origin[0] + TILE, origin[1] + TILE)
        paint.xdotool("key", "4")  # the sprite layer
        shown = paint.settled_level(cli, level)
        if shown["currentLayer"] != SPRITE_LAYER:
            raise Failure("the 4 key showed layer %d" % (shown["currentLayer"] + 1))
        cx, cy = empty_cell(shown, size)
        paint.xdotool("mousemove", origin[0] + cx * TILE + TILE // 2 - shown["scrollX"],
                      origin[1] + cy * TILE + TILE // 2 - shown["scrollY"])

        paint.xdotool("key", "e")
        dialog = display.wait_for("Set event", events.DIALOG_SECONDS, lambda: process.poll() is None)
        if not dialog:
            raise Failure("E opened no \"Set event\" window within %d s" % events.DIALOG_SECONDS)
        display.activate(dialog)
        time.sleep(0.5)
        # The tree has the focus: open Gameplay, then its Area, then find the warp.
        paint.xdotool("type", "--delay", "40", "gameplay")
        paint.xdotool("key", "Right", "Down")
        time.sleep(0.5)  # past the tree's typing interval: each name is a search of its own
        paint.xdotool("type", "--delay", "40", "area")
        paint.xdotool("key", "Right")
        time.sleep(0.5)  # a new search, not the end of the last one
        paint.xdotool("type", "--delay", "40", "warp s")
        paint.xdotool("key", "Tab")
        paint.xdotool("type", "--delay", "40", str(WARP_ID))
        paint.xdotool("key", "Tab", "Tab")
        paint.xdotool("type", "--delay", "40", "1")
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot.replace(".png", "_dialog.png")])
        paint.xdotool("key", "Return")
        end = time.monotonic() + events.DIALOG_SECONDS
        while display.find("Set event") and time.monotonic() < end:
            time.sleep(0.1)
        if display.find("Set event"):
            raise Failure("\"Set event\" did not close on Return (a value refused?)")
        display.activate(window)
        paint.xdotool("mousemove", origin[0] + cx * TILE + TILE // 2 - shown["scrollX"],
                      origin[1] + cy * TILE + TILE // 2 - shown["scrollY"])

        saved = paint.save_and_read(cli, level, events.SAVE_SECONDS)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot])
        width = shown["layers"][SPRITE_LAYER]["width"]
        expected = list(shown["events"])
        expected[cy * width + cx] = warp_word(warp_source)
        if saved["events"] != expected:
            wrong = [(i % width, i // width, hex(a), hex(b))
                     for i, (a, b) in enumerate(zip(saved["events"], expected)) if a != b][:10]
            raise Failure("the saved events differ from the warp placed: (x, y, saved, expected) %s" % wrong)
        for key in ("layers", "animTiles", "tileTypes", "tileEvents"):
            if saved[key] != shown[key]:
                raise Failure("placing the warp changed the level's %s" % key)

        paint.close_editor(display, window, process)
        return "cell (%d, %d) -> Warp Source, Warp Id %d, Fast 1: %#x saved" % (cx, cy, WARP_ID,
                                                                             warp_word(warp_source))
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_warp, "tsl-warp-")


if __name__ == "__main__":
    sys.exit(main())
