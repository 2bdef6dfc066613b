#!/usr/bin/env python3
"""Painting in a real window: the editor is started under Xvfb on a copy of the
sample level; real pointer and key events (xdotool) take the tile under the
pointer with the comma key, flip it with F, drag it across four cells, drag
it across six cells of another row in a single pointer move (every cell
between the two positions is painted), erase a fifth cell with Backspace and
a click, and save with Ctrl+S. The saved file,
read back by tessellate-cli, must differ from the original in exactly those
cells (found from the layer and view position the file stores), and the
editor must exit with code 0 when closed.

Usage: real_window_paint_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402

WINDOW_SECONDS = 20
SETTLE_SECONDS = 1.5     # paint after mapping, and the glide to the stored position
SAVE_SECONDS = 15
EXIT_SECONDS = 10
TILE = 32
CAPTION_HEIGHT = 22
BORDER = 3
CAPTION_COLOURS = {(46, 52, 84), (64, 76, 132)}  # a view's caption strip, idle and active
EMPTY_COLOURS = {(72, 48, 168), (36, 24, 84), (32, 24, 80)}  # empty tile, labelled empty tile, outside
MIRROR = 0x2000
ANIMATED = 0x8000
SLOT_BITS = 0x3FF
SPRITE_LAYER = 3
FRAME_COLOURS = {(58, 60, 68), (92, 96, 112), (96, 100, 116), (136, 140, 156)}  # scrollbars and borders


class Failure(Exception):
    pass


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=30, **kwargs).stdout


def start_editor(bin_dir, args, log, cwd=None):
    """The editor on `args` (a level, or a list of arguments), its output in
    `log`, in a session of its own so a stopped test ends it whole."""
    editor = os.path.join(bin_dir, "tessellate")
    return subprocess.Popen([editor] + ([args] if isinstance(args, str) else list(args)), stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, cwd=cwd or bin_dir, start_new_session=True)


def xdotool(*args):
    run(["xdotool"] + [str(a) for a in args])
    time.sleep(0.15)  # let the editor handle it before the next one


def pixels(shot, x, y, width, height):
    """The colours of a rectangle of the screenshot, row by row."""
    out = subprocess.run(
        ["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8", "rgb:-"],
        check=True, capture_output=True, timeout=30).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def layer_client_origin(shot, window):
    """The top-left screen point of the layer view's cells: below its caption
    strip, right of its left border. The layer view is the upper pane of the
    right column; its caption is the first caption-coloured pixel found going
    down a column well inside it, and its left edge the first caption pixel
    after the gap between the two columns' captions."""
    probe_x = window.x + window.width * 3 // 4
    column = pixels(shot, probe_x, window.y, 1, window.height // 2)
    top = next((i for i, c in enumerate(column) if c in CAPTION_COLOURS), None)
    if top is None:
        raise Failure("no caption strip found in the right column")
    # The caption's second row holds no text and no control: only the gap breaks it.
    row = pixels(shot, window.x, window.y + top + 1, window.width * 3 // 4, 1)
    start = window.width // 8  # inside the left column's caption
    gap = next((i for i in range(start, len(row)) if row[i] not in CAPTION_COLOURS), None)
    left = next((i for i in range(gap or len(row), len(row)) if row[i] in CAPTION_COLOURS), None)
    if gap is None or left is None:
        raise Failure("the layer view's left edge was not found")
    return window.x + left + BORDER, window.y + top + CAPTION_HEIGHT


def client_size(shot, origin, window):
    """The layer view's cell area: from the origin to the first run of five
    frame pixels (scrollbar track, arrows, border) going right and going down."""
    def extent(line):
        for i in range(len(line) - 5):
            if all(c in FRAME_COLOURS for c in line[i:i + 5]):
                return i
        return len(line)
    right = window.x + window.width - origin[0]
    bottom = window.y + window.height - origin[1]
    return (extent(pixels(shot, origin[0], origin[1] + 1, right, 1)),
            extent(pixels(shot, origin[0] + 1, origin[1], 1, bottom)))


FAST_ROW = 4      # the row below the picked cell that the fast drag crosses
FAST_CELLS = 6


def pick_filled_cell(level, size):
    """A non-empty cell of the current layer in the view, with the five cells
    to its right and the rows down to the fast drag's in the view too."""
    layer = level["layers"][level["currentLayer"]]
    left, top = level["scrollX"], level["scrollY"]

    def shown(x, y):
        cx, cy = x * TILE + TILE // 2, y * TILE + TILE // 2
        return left <= cx < left + size[0] and top <= cy < top + size[1]

    for y in range(layer["height"] - FAST_ROW):
        for x in range(layer["width"] - FAST_CELLS + 1):
            if shown(x, y) and shown(x + FAST_CELLS - 1, y + FAST_ROW) and layer["tiles"][y * layer["width"] + x]:
                return x, y
    raise Failure("no filled cell in the layer view (view %dx%d at %d, %d)" % (size + (left, top)))


def level_info(cli, path):
    return json.loads(run([cli, "info", path]))


def expected_level(original, level, cell, fast_drag=True):
    """The current layer's tiles and the event map as the strokes leave them
    (with fast_drag, also the six cells of the one-move drag). A brush taken
    with the comma key carries the tile's default event (none for an animated
    tile), which the strokes write on the sprite layer."""
    layer_index = level["currentLayer"]
    layer = original["layers"][layer_index]
    width = layer["width"]
    tiles, events = list(layer["tiles"]), list(original["events"])
    x, y = cell
    word = tiles[y * width + x]
    flipped = word ^ MIRROR if word > 0 else word
    strokes = ([((x + dx, y), flipped) for dx in range(4)]
               + [((x + dx, y + FAST_ROW), flipped) for dx in range(FAST_CELLS if fast_drag else 0)]
               + [((x, y + 2), 0)])
    for (cx, cy), tile in strokes:
        tiles[cy * width + cx] = tile
        if layer_index == SPRITE_LAYER:
            events[cy * width + cx] = 0 if tile & ANIMATED else original["tileEvents"][tile & SLOT_BITS]
    return layer_index, tiles, events, word


def save_and_read(cli, level, timeout):
    """Ctrl+S, then the level as written."""
    def signature():  # a save replaces the file: a new inode, a new time
        st = os.stat(level)
        return st.st_ino, st.st_mtime_ns
    before = signature()
    xdotool("key", "ctrl+s")
    deadline = time.time() + timeout
    while signature() == before and time.time() < deadline:
        time.sleep(0.2)
    if signature() == before:
        raise Failure("Ctrl+S did not write the level within %d s" % timeout)
    time.sleep(0.3)
    return level_info(cli, level)


def settled_level(cli, level):
    """The level as Ctrl+S writes it once the view has stopped gliding to its
    start position (the file keeps the layer shown and the view position)."""
    shown = save_and_read(cli, level, SAVE_SECONDS)
    for _ in range(5):
        again = save_and_read(cli, level, SAVE_SECONDS)
        if (again["scrollX"], again["scrollY"]) == (shown["scrollX"], shown["scrollY"]):
            break
        shown = again
    return shown


def close_editor(display, window, process):
    """Closes the window as a window manager would; the editor must end with 0."""
    display.request_close(window.id)
    code = process.wait(timeout=EXIT_SECONDS)
    if code != 0:
        raise Failure("the editor exited with code %d" % code)


def check_painting(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    original = level_info(cli, level)
    process = start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: process.poll() is None)
        if not window:
            raise Failure("no editor window within %d s (exit code %s)" % (WINDOW_SECONDS, process.poll()))
        display.activate(window)
        time.sleep(SETTLE_SECONDS)
        run(["import", "-window", "root", shot])
        origin = layer_client_origin(shot, window)
        xdotool("mousemove", origin[0] + TILE, origin[1] + TILE)
        # A first save tells which layer is shown and from where (the file
        # keeps the view position), so the strokes can go to a known cell.
        shown = settled_level(cli, level)
        x, y = pick_filled_cell(shown, client_size(shot, origin, window))

        def centre(cx, cy):
            return (origin[0] + cx * TILE + TILE // 2 - shown["scrollX"],
                    origin[1] + cy * TILE + TILE // 2 - shown["scrollY"])

        xdotool("mousemove", *centre(x, y))
        xdotool("key", "comma")            # the tile under the pointer becomes the brush
        xdotool("key", "f")                # mirrored
        xdotool("mousedown", 1)            # a drag paints every cell it crosses
        for dx in range(1, 4):
            xdotool("mousemove", *centre(x + dx, y))
        xdotool("mouseup", 1)
        # A fast drag: one pointer message from the first cell to the sixth.
        xdotool("mousemove", *centre(x, y + FAST_ROW))
        xdotool("mousedown", 1)
        xdotool("mousemove", *centre(x + FAST_CELLS - 1, y + FAST_ROW))
        xdotool("mouseup", 1)
        xdotool("mousemove", *centre(x, y + 2))
        xdotool("key", "BackSpace")        # an eraser
        xdotool("click", 1)
        saved = save_and_read(cli, level, SAVE_SECONDS)
        run(["import", "-window", "root", shot])

        layer_index, tiles, events, word = expected_level(original, shown, (x, y))
        if (saved["currentLayer"], saved["scrollX"], saved["scrollY"]) != (
                shown["currentLayer"], shown["scrollX"], shown["scrollY"]):
            raise Failure("the view moved while painting")
        got = saved["layers"][layer_index]["tiles"]
        if got != tiles:
            width = original["layers"][layer_index]["width"]
            wrong = [(i % width, i // width, a, b) for i, (a, b) in enumerate(zip(got, tiles)) if a != b][:10]
            raise Failure("the saved layer %d differs from the strokes at cell (%d, %d), word %#x: "
                          "(x, y, saved, expected) %s" % (layer_index, x, y, word, wrong))
        if saved["events"] != events:
            raise Failure("the saved events differ from the strokes' default events")
        for key in ("animTiles", "tileTypes", "tileEvents"):
            if saved[key] != original[key]:
                raise Failure("saving changed the level's %s" % key)

        close_editor(display, window, process)
        return ("layer %d, cell (%d, %d) word %#x mirrored over four cells and over six in one move, "
                "one erased; saved and read back") % (
            layer_index, x, y, word)
    finally:
        xwindow.release(display, process)


def run_on_sample_copy(check, prefix):
    """Runs check(bin_dir, level, shot, log) on a copy of the sample level in
    a folder of its own, with settings of its own; prints PASS or FAIL with
    the editor's output, and returns the exit code."""
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("FAIL: stopped by SIGTERM (timeout)"))
    bin_dir, shot = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sample = os.path.join(bin_dir, "levels", "demo.qmp")
    for needed in (os.path.join(bin_dir, "tessellate"), os.path.join(bin_dir, "tessellate-cli"), sample):
        if not os.path.isfile(needed):
            print("FAIL: %s is missing: build everything first" % needed)
            return 1
    if shutil.which("xdotool") is None:
        print("FAIL: xdotool is not installed (make deps installs it)")
        return 1
    work = tempfile.mkdtemp(prefix=prefix)
    os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    os.environ.pop("QT_QPA_PLATFORM", None)
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)
    level = os.path.join(work, "meadow.qmp")
    shutil.copyfile(sample, level)
    log_path = os.path.join(work, "editor.log")
    try:
        with open(log_path, "w") as log:
            try:
                result = check(bin_dir, level, shot, log)
            except (Failure, subprocess.SubprocessError) as failure:
                log.flush()
                with open(log_path) as written:
                    output = written.read().strip()
                print("FAIL: %s (screenshot %s)" % (failure, shot))
                if output:
                    print("editor output:\n" + output)
                return 1
        print("PASS: %s; screenshot %s" % (result, shot))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    return run_on_sample_copy(check_painting, "tsl-paint-")


if __name__ == "__main__":
    sys.exit(main())
