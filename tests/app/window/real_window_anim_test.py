#!/usr/bin/env python3
"""An animated tile built in a real window: the editor is started under Xvfb
on a copy of the sample level. A click on the animated tiles view's new-tile
row selects it; three Control+clicks on tiles of the tiles view make them the
frames of a new animated tile; a click on its preview makes it the brush, and
a click in the layer view paints it. The painted cell must play (its pixels
change while the editor runs), and the level saved with Ctrl+S and read back
by tessellate-cli must hold the new animated tile with exactly those frames
and the default timing, the cell naming it, and nothing else changed.

Usage: real_window_anim_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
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
SAVE_SECONDS = 15
PLAY_SECONDS = 3
TILE = paint.TILE
FRAMES = [20, 21, 22, 23]  # tiles of the palette, all different pictures in the sample tileset
DEFAULT_SPEED = 10


Failure = paint.Failure


def left_column_origins(shot, window):
    """The cell origins of the tiles view (upper left pane) and of the
    animated tiles view (lower left pane): each lies below its caption strip,
    right of its left border. The captions are found going down a column just
    inside the panes' left edge."""
    column = paint.pixels(shot, window.x + paint.BORDER, window.y, 1, window.height)
    tops = [i for i, c in enumerate(column)
            if c in paint.CAPTION_COLOURS and (i == 0 or column[i - 1] not in paint.CAPTION_COLOURS)]
    if len(tops) < 2:
        raise Failure("the two captions of the left column were not found (%d)" % len(tops))
    caption_row = paint.pixels(shot, window.x, window.y + tops[0] + 1, 40, 1)
    left = next((i for i, c in enumerate(caption_row) if c in paint.CAPTION_COLOURS), None)
    if left is None:
        raise Failure("the left column's edge was not found")
    x = window.x + left + paint.BORDER
    return (x, window.y + tops[0] + paint.CAPTION_HEIGHT), (x, window.y + tops[1] + paint.CAPTION_HEIGHT)


def click(x, y, modifier=None):
    paint.xdotool("mousemove", x, y)
    if modifier:
        paint.xdotool("keydown", modifier)
    paint.xdotool("click", 1)
    if modifier:
        paint.xdotool("keyup", modifier)


def cell_pictures(cell_x, cell_y, seconds):
    """The distinct pictures of a screen cell seen over a few seconds."""
    seen = set()
    end = time.monotonic() + seconds
    shot = "/tmp/anim-cell-%d.png" % os.getpid()
    while time.monotonic() < end:
        paint.run(["import", "-window", "root", shot])
        seen.add(bytes(sum(paint.pixels(shot, cell_x, cell_y, TILE, TILE), ())))
        time.sleep(0.05)
    os.remove(shot)
    return len(seen)


def check_animation(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    original = paint.level_info(cli, level)
    if original["tileCount"] <= max(FRAMES):
        raise Failure("the sample tileset has only %d tiles" % original["tileCount"])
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
        tiles, anims = left_column_origins(shot, window)
        paint.xdotool("mousemove", origin[0] + TILE, origin[1] + TILE)
        shown = paint.settled_level(cli, level)
        x, y = paint.pick_filled_cell(shown, paint.client_size(shot, origin, window))
        used = len(original["animTiles"])

        def cell(view_origin, column, row):
            return view_origin[0] + column * TILE + TILE // 2, view_origin[1] + row * TILE + TILE // 2

        click(*cell(anims, 0, used))  # the new-tile row
        for tile in FRAMES[:3]:
            click(*cell(tiles, tile % 10, tile // 10), modifier="ctrl")
        # The append cell is selected now: a fourth frame goes behind the others.
        click(*cell(tiles, FRAMES[3] % 10, FRAMES[3] // 10), modifier="ctrl")
        click(*cell(anims, 0, used))  # the preview: the animated tile is the brush
        cell_x = origin[0] + x * TILE - shown["scrollX"]
        cell_y = origin[1] + y * TILE - shown["scrollY"]
        click(cell_x + TILE // 2, cell_y + TILE // 2)
        paint.xdotool("mousemove", origin[0] + TILE // 2, origin[1] + TILE // 2)  # no brush preview on the cell
        pictures = cell_pictures(cell_x, cell_y, PLAY_SECONDS)
        paint.run(["import", "-window", "root", shot])
        if pictures < 2:
            raise Failure("the painted animated cell did not play (one picture in %d s)" % PLAY_SECONDS)

        saved = paint.save_and_read(cli, level, SAVE_SECONDS)
        anim_tiles = saved["animTiles"]
        if len(anim_tiles) != used + 1:
            raise Failure("the level has %d animated tiles, not %d" % (len(anim_tiles), used + 1))
        new = anim_tiles[used]
        if new["frames"] != FRAMES or new["speed"] != DEFAULT_SPEED:
            raise Failure("the new animated tile is %s" % new)
        if anim_tiles[:used] != original["animTiles"]:
            raise Failure("the earlier animated tiles changed")
        layer_index = shown["currentLayer"]
        expected = list(shown["layers"][layer_index]["tiles"])
        width = shown["layers"][layer_index]["width"]
        expected[y * width + x] = paint.ANIMATED | used
        if saved["layers"][layer_index]["tiles"] != expected:
            wrong = [(i % width, i // width, hex(a), hex(b)) for i, (a, b) in
                     enumerate(zip(saved["layers"][layer_index]["tiles"], expected)) if a != b][:10]
            raise Failure("the saved layer differs from the one stroke: (x, y, saved, expected) %s" % wrong)
        for key in ("tileTypes", "tileEvents"):
            if saved[key] != original[key]:
                raise Failure("building the animated tile changed the level's %s" % key)

        paint.close_editor(display, window, process)
        return "animated tile %d with frames %s painted at (%d, %d) on layer %d, %d pictures seen, saved" % (
            used, FRAMES, x, y, layer_index + 1, pictures)
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_animation, "tsl-anim-")


if __name__ == "__main__":
    sys.exit(main())
