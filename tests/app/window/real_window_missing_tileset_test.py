#!/usr/bin/env python3
"""A level whose tileset is not on this machine, in a real window: the sample
level is given a tileset name nobody has (through a TMX round trip), the
editor opens it (its "Couldn't load tileset" message answered with Enter),
one cell is painted with real keys and a click, Ctrl+S saves and Enter
answers whatever the save asks. The file read back must hold every cell of
the original but the painted one, and the window title must say that the
tileset is missing.

Usage: real_window_missing_tileset_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import xwindow  # noqa: E402

MISSING = "Nowhere.qmt"
MESSAGE_SECONDS = 20
QUESTION_SECONDS = 3


def give_level_a_missing_tileset(cli, level):
    """Rewrites the level with the tileset name MISSING, everything else kept."""
    work = os.path.dirname(level)
    tmx = os.path.join(work, "borrowed.tmx")
    paint.run([cli, "export-tmx", level, tmx])
    with open(tmx) as f:
        text = f.read()
    changed, count = re.subn(r'(<property name="tileset" value=")[^"]*(")', r"\g<1>%s\g<2>" % MISSING, text, count=1)
    if count != 1:
        raise paint.Failure("the TMX export has no tileset property")
    with open(tmx, "w") as f:
        f.write(changed)
    paint.run([cli, "import-tmx", tmx, level])


def answer_with_enter(display, seconds, alive):
    """Presses Enter in the editor's next message box, if one comes within
    `seconds`; returns whether one came."""
    box = display.wait_for("Tessellate", seconds, alive)
    if not box:
        return False
    display.activate(box)
    time.sleep(0.3)
    paint.xdotool("key", "Return")
    time.sleep(0.5)
    return True


def save_answering_enter(display, level, alive):
    """Ctrl+S, Enter on whatever the save asks, and the number of questions
    answered once the file is written."""
    def signature():  # a save replaces the file: a new inode, a new time
        st = os.stat(level)
        return st.st_ino, st.st_mtime_ns
    before = signature()
    paint.xdotool("key", "ctrl+s")
    asked = 0
    deadline = time.time() + paint.SAVE_SECONDS
    while signature() == before and time.time() < deadline:
        if answer_with_enter(display, QUESTION_SECONDS, alive):
            asked += 1
    if signature() == before:
        raise paint.Failure("Ctrl+S did not write the level")
    time.sleep(0.3)
    return asked


def changed_cells(original, saved):
    """(layer, x, y, was, now) for every tile word that differs."""
    changed = []
    for index, (was, now) in enumerate(zip(original["layers"], saved["layers"])):
        if (was["width"], was["height"]) != (now["width"], now["height"]):
            raise paint.Failure("layer %d changed its size" % (index + 1))
        changed += [(index, i % was["width"], i // was["width"], a, b)
                    for i, (a, b) in enumerate(zip(was["tiles"], now["tiles"])) if a != b]
    return changed


def check_missing_tileset(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    give_level_a_missing_tileset(cli, level)
    original = paint.level_info(cli, level)
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    alive = lambda: process.poll() is None  # noqa: E731
    try:
        if not answer_with_enter(display, MESSAGE_SECONDS, alive):
            raise paint.Failure("no \"Couldn't load tileset\" message when the level opened")
        window = display.wait_for("Fennick - ", MESSAGE_SECONDS, alive)
        if not window:
            raise paint.Failure("no editor window (exit code %s)" % process.poll())
        if "(tileset %s is missing)" % MISSING not in window.title:
            raise paint.Failure("the title does not say the tileset is missing: %r" % window.title)
        display.activate(window)
        time.sleep(paint.SETTLE_SECONDS)
        paint.run(["import", "-window", "root", shot])
        origin = paint.layer_client_origin(shot, window)
        paint.xdotool("mousemove", origin[0] + paint.TILE, origin[1] + paint.TILE)

        # A first save tells where the view stands (the file keeps its
        # position); it must already keep every cell.
        asked = save_answering_enter(display, level, alive)
        shown = paint.level_info(cli, level)
        lost = changed_cells(original, shown)
        if lost:
            raise paint.Failure("the first save changed %d cells: (layer, x, y, was, now) %s" % (len(lost), lost[:5]))

        # A filled cell becomes the brush and is painted on a neighbour that
        # holds something else.
        x, y = paint.pick_filled_cell(shown, paint.client_size(shot, origin, window))
        layer = shown["layers"][shown["currentLayer"]]
        word = layer["tiles"][y * layer["width"] + x]
        target = next(((tx, ty) for tx, ty in ((x + 1, y), (x + 2, y), (x + 3, y), (x, y + 2))
                       if layer["tiles"][ty * layer["width"] + tx] != word), None)
        if target is None:
            raise paint.Failure("no cell beside (%d, %d) differs from it" % (x, y))

        def centre(cx, cy):
            return (origin[0] + cx * paint.TILE + paint.TILE // 2 - shown["scrollX"],
                    origin[1] + cy * paint.TILE + paint.TILE // 2 - shown["scrollY"])
        paint.xdotool("mousemove", *centre(x, y))
        paint.xdotool("key", "comma")
        paint.xdotool("mousemove", *centre(*target))
        paint.xdotool("click", 1)
        paint.xdotool("mousemove", origin[0] - 40, origin[1] + paint.TILE)  # off the layer view: Enter pastes there
        asked += save_answering_enter(display, level, alive)
        saved = paint.level_info(cli, level)
        paint.run(["import", "-window", "root", shot])

        changed = changed_cells(original, saved)
        expected = [(shown["currentLayer"], target[0], target[1],
                     layer["tiles"][target[1] * layer["width"] + target[0]], word)]
        if changed != expected:
            raise paint.Failure("the saved level differs from the original in %s, not only in the painted cell %s"
                                % (changed[:5], expected))
        if saved["animTiles"] != original["animTiles"]:
            raise paint.Failure("the animated tiles changed")
        paint.close_editor(display, window, process)
        kept = sum(1 for layer in saved["layers"] for w in layer["tiles"] if w)
        return "%d filled cells kept, cell %s painted, %d question(s) answered with Enter" % (kept, target, asked)
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_missing_tileset, "tsl-missing-")


if __name__ == "__main__":
    sys.exit(main())
