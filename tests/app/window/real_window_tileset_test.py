#!/usr/bin/env python3
"""A new tileset from a source picture in a real window: the editor runs from a
copy of its program folder (it writes QMP.ini and the built tileset there),
with a new picture Tiles/Orchard.pcx (a copy of the level's own source), on a copy of the sample level. Ctrl+T
opens the tileset organizer; Alt+A opens "Select Tile Set", where the typed
description names the file and the O key picks the picture; Enter adds the
entry. A click into the organizer's list and the typed name select the new
row (screenshot SCREENSHOT_organizer.png), Alt+B builds it in "Building Tile Set" (screenshot SCREENSHOT_build.png),
Enter closes that when the file is written and Escape the organizer. A click
on the tiles view's tileset drop-down and one on "Orchard" give the level the
new tileset; Ctrl+S saves. QMP.ini holds the entry as soon as the organizer
has closed; the saved level names Orchard.qmt, the tileset has as many tiles
as the sample tileset built from the same picture, and QMP.ini keeps the
entry after the editor exits with code 0.

Usage: real_window_tileset_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import xwindow  # noqa: E402

DIALOG_SECONDS = 10
BUILD_SECONDS = 30
ORGANIZER = "Use LVE or BBMOD or something for this instead."
DESCRIPTION = "Orchard"
SOURCE = "Orchard.pcx"
TILESET = "Orchard.qmt"
# The sample level's own source picture, so every tile the level uses is in
# the new tileset too and the save asks nothing.
SAMPLE_SOURCE = "Grassland.pcx"
SAMPLE_TILESET = "Grassland.qmt"
# The tiles view's caption strip, right to left: help 20, gap 8, overlay
# drop-down 64, gap 8, "Bring up Tile Set Manager" 36, gap 8, the tileset
# drop-down 130; 16 pixels trail the last control. Its list rows are 16 high.
TILESET_DROP_DOWN_RIGHT = 16 + 20 + 8 + 64 + 8 + 36 + 8
TILESET_DROP_DOWN_WIDTH = 130
LIST_ROW = 16

Failure = paint.Failure


def program_copy(bin_dir, work):
    """The editor, the command-line tool and what they read, in a folder of their own."""
    folder = os.path.join(work, "program")
    os.mkdir(folder)
    for name in os.listdir(bin_dir):
        path = os.path.join(bin_dir, name)
        if name in ("tessellate", "tessellate-cli", "QMP.ini") or name.endswith(".qmt"):
            shutil.copy2(path, folder)
        elif name in ("Tiles", "TSLHelp"):
            shutil.copytree(path, os.path.join(folder, name))
    shutil.copyfile(os.path.join(folder, "Tiles", SAMPLE_SOURCE), os.path.join(folder, "Tiles", SOURCE))
    return folder


def tileset_descriptions(config):
    """The descriptions of QMP.ini's [TileSets] entries."""
    found, section = [], None
    with open(config, encoding="latin-1") as lines:
        for line in lines:
            line = line.strip()
            if line.startswith("["):
                section = line.strip("[]").lower()
            elif section == "tilesets" and "=" in line and not line.lower().startswith("amount"):
                fields = line.split("=", 1)[1].split('"')
                if len(fields) > 3:
                    found.append(fields[3])
    return found


def wait_window(display, process, title, seconds=DIALOG_SECONDS):
    window = display.wait_for(title, seconds, lambda: process.poll() is None)
    if not window:
        raise Failure("no %r window within %d s (editor exit code %s)" % (title, seconds, process.poll()))
    display.activate(window)
    time.sleep(0.4)
    return window


def wait_closed(display, title):
    end = time.monotonic() + DIALOG_SECONDS
    while display.find(title) and time.monotonic() < end:
        time.sleep(0.1)
    if display.find(title):
        raise Failure("%r did not close" % title)


def tiles_view_caption(shot, window):
    """The tiles view's caption: its top and right edge on the screen (the
    caption row of the left column ends at the gap between the columns)."""
    probe_x = window.x + window.width // 8
    column = paint.pixels(shot, probe_x, window.y, 1, window.height // 2)
    top = next((i for i, c in enumerate(column) if c in paint.CAPTION_COLOURS), None)
    if top is None:
        raise Failure("no caption strip found in the left column")
    row = paint.pixels(shot, window.x, window.y + top + 1, window.width // 2, 1)
    right = next((i for i in range(window.width // 8, len(row)) if row[i] not in paint.CAPTION_COLOURS), None)
    if right is None:
        raise Failure("the tiles view's caption has no right edge")
    return window.y + top, window.x + right


def cli_json(cli, *args):
    return json.loads(paint.run([cli] + list(args)))


def check_tileset(bin_dir, level, shot, log):
    work = os.path.dirname(level)
    folder = program_copy(bin_dir, work)
    cli = os.path.join(folder, "tessellate-cli")
    config = os.path.join(folder, "QMP.ini")
    row = 1 + sorted(tileset_descriptions(config) + [DESCRIPTION]).index(DESCRIPTION)  # after "< No TileSet >"

    process = paint.start_editor(folder, level, log)  # the program copy
    display = xwindow.Display()
    try:
        window = wait_window(display, process, "Fennick - ", paint.WINDOW_SECONDS)
        time.sleep(paint.SETTLE_SECONDS)

        paint.xdotool("key", "ctrl+t")
        organizer = wait_window(display, process, ORGANIZER)
        paint.xdotool("key", "alt+a")
        wait_window(display, process, "Select Tile Set")
        paint.xdotool("type", "--delay", "40", DESCRIPTION)
        paint.xdotool("key", "Tab")
        paint.xdotool("key", "Tab")
        paint.xdotool("key", "o")  # the first picture beginning with O
        paint.xdotool("key", "Return")
        wait_closed(display, "Select Tile Set")

        # Into the list below its rows, then the row found by its name.
        paint.xdotool("mousemove", organizer.x + 40, organizer.y + organizer.height - 30)
        paint.xdotool("click", "1")
        paint.xdotool("type", "--delay", "40", DESCRIPTION)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot.replace(".png", "_organizer.png")])
        paint.xdotool("key", "alt+b")
        wait_window(display, process, "Building Tile Set")
        built = os.path.join(folder, TILESET)
        end = time.monotonic() + BUILD_SECONDS
        while not os.path.exists(built) and time.monotonic() < end:
            time.sleep(0.1)
        if not os.path.exists(built):
            raise Failure("the build wrote no %s within %d s" % (TILESET, BUILD_SECONDS))
        time.sleep(1.0)
        paint.run(["import", "-window", "root", shot.replace(".png", "_build.png")])
        paint.xdotool("key", "Return")  # OK, the default button once the build is done
        wait_closed(display, "Building Tile Set")
        paint.xdotool("key", "Escape")
        wait_closed(display, ORGANIZER)
        # Written when the organizer closed, not only at a clean exit: a
        # crash from here on keeps the entry.
        if DESCRIPTION not in tileset_descriptions(config):
            raise Failure("QMP.ini does not hold the new entry once the organizer has closed")

        display.activate(window)
        time.sleep(0.3)
        paint.run(["import", "-window", "root", shot])
        top, right = tiles_view_caption(shot, window)
        drop_down_x = right - TILESET_DROP_DOWN_RIGHT - TILESET_DROP_DOWN_WIDTH // 2
        paint.xdotool("mousemove", drop_down_x, top + paint.CAPTION_HEIGHT // 2)
        paint.xdotool("click", "1")
        time.sleep(0.3)
        paint.xdotool("mousemove", drop_down_x, top + paint.CAPTION_HEIGHT + row * LIST_ROW + LIST_ROW // 2)
        paint.xdotool("click", "1")
        time.sleep(0.5)
        paint.run(["import", "-window", "root", shot])

        saved = paint.save_and_read(cli, level, paint.SAVE_SECONDS)
        if saved.get("tileset") != TILESET:
            raise Failure("the saved level names the tileset %r" % saved.get("tileset"))
        ours = cli_json(cli, "tileset", built)
        sample = cli_json(cli, "tileset", os.path.join(folder, SAMPLE_TILESET))
        if ours["description"] != DESCRIPTION or ours["tileCount"] != sample["tileCount"]:
            raise Failure("%s holds %r with %d tiles, the sample %d" % (
                TILESET, ours["description"], ours["tileCount"], sample["tileCount"]))
        if saved.get("tileCount") != ours["tileCount"]:
            raise Failure("the level shows %s tiles" % saved.get("tileCount"))

        paint.close_editor(display, window, process)
        with open(config, encoding="latin-1") as text:
            if '"%s", "%s", "", "%s", No' % (TILESET, DESCRIPTION, SOURCE) not in text.read():
                raise Failure("QMP.ini does not keep the new entry")
        return "%s built from %s (%d tiles), chosen in the tiles view, saved with the level" % (
            TILESET, SOURCE, ours["tileCount"])
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_tileset, "tsl-tileset-")


if __name__ == "__main__":
    sys.exit(main())
