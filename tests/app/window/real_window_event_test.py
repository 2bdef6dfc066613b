#!/usr/bin/env python3
"""Events through "Set event" in a real window: the editor is started under
Xvfb on a copy of the sample level and switched to the sprite layer with the
4 key. Over a cell that holds an event, the E key opens "Set event" (the
screenshot SCREENSHOT_dialog.png shows it), Home chooses "(none)" and Enter
confirms; over an empty cell, E and typing "test" choose the top-level event
"Test Point". Ctrl+Z takes the second event back (checked through a save),
Ctrl+Y brings it again, Ctrl+S saves. The file read back by tessellate-cli
must differ from the original in exactly those two event words, "(none)"
keeping the difficulty and illumination bits; the editor exits with code 0.

Usage: real_window_event_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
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
TILE = paint.TILE
SPRITE_LAYER = 3
GENERATOR = 216
KEEPS = 0x700  # difficulty and illumination: "(none)" keeps them
TYPED = "test"


Failure = paint.Failure


def event_named(config, name):
    """The id of the event of that name in the [Events] section of QMP.ini."""
    section = None
    with open(config, encoding="latin-1") as lines:
        for line in lines:
            line = line.strip()
            if line.startswith("["):
                section = line.strip("[]").lower()
            elif section == "events" and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                if value.split("|")[0].strip() == name:
                    return int(key)
    raise Failure("QMP.ini defines no event %r" % name)


def cells_in_view(level, size):
    """The sprite layer's cells that the layer view shows whole."""
    layer = level["layers"][SPRITE_LAYER]
    left, top = level["scrollX"], level["scrollY"]
    for y in range(layer["height"]):
        for x in range(layer["width"]):
            if left <= x * TILE and (x + 1) * TILE <= left + size[0] and \
                    top <= y * TILE and (y + 1) * TILE <= top + size[1]:
                yield x, y


def choose_cells(level, size):
    width = level["layers"][SPRITE_LAYER]["width"]
    events = level["events"]
    shown = list(cells_in_view(level, size))
    with_event = [c for c in shown if events[c[1] * width + c[0]] & 0xFF not in (0, GENERATOR)]
    empty = [c for c in shown if events[c[1] * width + c[0]] == 0 and c not in with_event]
    if not with_event or not empty:
        raise Failure("the layer view shows no event cell or no empty cell")
    # The empty cell away from the event cell, so their labels do not meet.
    far = [c for c in empty if abs(c[0] - with_event[0][0]) > 2 or abs(c[1] - with_event[0][1]) > 2]
    return with_event[0], (far or empty)[0]


def pick(display, process, shot=None, keys=(), typed=None):
    """E over the cell under the pointer, keys in "Set event", then Enter."""
    paint.xdotool("key", "e")
    dialog = display.wait_for("Set event", DIALOG_SECONDS, lambda: process.poll() is None)
    if not dialog:
        raise Failure("E opened no \"Set event\" window within %d s" % DIALOG_SECONDS)
    display.activate(dialog)
    time.sleep(0.5)
    if shot:
        paint.run(["import", "-window", "root", shot])
    for key in keys:
        paint.xdotool("key", key)
    if typed:
        paint.xdotool("type", "--delay", "40", typed)
    paint.xdotool("key", "Return")
    end = time.monotonic() + DIALOG_SECONDS
    while display.find("Set event") and time.monotonic() < end:
        time.sleep(0.1)
    if display.find("Set event"):
        raise Failure("\"Set event\" did not close on Enter")


def check_events(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    test_point = event_named(os.path.join(bin_dir, "QMP.ini"), "Test Point")
    original = paint.level_info(cli, level)
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: process.poll() is None)
        if not window:
            raise Failure("no editor window within %d s (exit code %s)" % (WINDOW_SECONDS, process.poll()))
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
        (ex, ey), (nx, ny) = choose_cells(shown, size)
        width = shown["layers"][SPRITE_LAYER]["width"]
        old_word = shown["events"][ey * width + ex]

        def centre(cx, cy):
            return (origin[0] + cx * TILE + TILE // 2 - shown["scrollX"],
                    origin[1] + cy * TILE + TILE // 2 - shown["scrollY"])

        paint.xdotool("mousemove", *centre(ex, ey))
        pick(display, process, shot.replace(".png", "_dialog.png"), keys=["Home"])
        display.activate(window)
        paint.xdotool("mousemove", *centre(nx, ny))
        pick(display, process, typed=TYPED)
        display.activate(window)
        paint.xdotool("mousemove", *centre(nx, ny))

        events = list(shown["events"])
        events[ey * width + ex] = old_word & KEEPS
        paint.xdotool("key", "ctrl+z")
        undone = paint.save_and_read(cli, level, SAVE_SECONDS)
        if undone["events"] != events:
            raise Failure("Ctrl+Z did not take the second event back")
        paint.xdotool("key", "ctrl+y")
        saved = paint.save_and_read(cli, level, SAVE_SECONDS)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot])

        events[ny * width + nx] = test_point
        if saved["events"] != events:
            wrong = [(i % width, i // width, hex(a), hex(b))
                     for i, (a, b) in enumerate(zip(saved["events"], events)) if a != b][:10]
            raise Failure("the saved events differ from the picks: (x, y, saved, expected) %s" % wrong)
        for key in ("layers", "animTiles", "tileTypes", "tileEvents"):
            if saved[key] != original[key]:
                raise Failure("choosing events changed the level's %s" % key)

        paint.close_editor(display, window, process)
        return "cell (%d, %d) %#x -> (none) %#x, cell (%d, %d) -> Test Point (%d); undo, redo, saved" % (
            ex, ey, old_word, old_word & KEEPS, nx, ny, test_point)
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_events, "tsl-events-")


if __name__ == "__main__":
    sys.exit(main())
