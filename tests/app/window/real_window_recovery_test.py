#!/usr/bin/env python3
"""Crash recovery in a real window: the editor is started under Xvfb on a copy
of the sample level with autosave set to two seconds (through the user's
settings), paints four cells and an erased one with real pointer and key
events, waits until autosave has written its copy, and is killed with
SIGKILL (and left a zombie, not waited for). Started again a second later,
it offers the copy; Recover (Alt+R) asks whether Save should write the
original file, Yes (Alt+Y) opens it under the original name, Ctrl+S writes
the original, and the file read back holds
exactly the painted cells. The recovery folder is empty once it has closed.

Usage: real_window_recovery_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402
from real_window_paint_test import (  # noqa: E402
    Failure, SAVE_SECONDS, SETTLE_SECONDS, TILE, WINDOW_SECONDS, EXIT_SECONDS, client_size, expected_level,
    layer_client_origin, level_info, pick_filled_cell, run, save_and_read, xdotool)

AUTOSAVE_SECONDS = 2
COPY_SECONDS = 15


def start(editor, args, bin_dir, log):
    return subprocess.Popen([editor] + args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            cwd=bin_dir, start_new_session=True)


def wait_for(condition, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise Failure("%s within %d s" % (what, seconds))


def check_recovery(bin_dir, level, recovery, shot, log):
    editor = os.path.join(bin_dir, "tessellate")
    cli = os.path.join(bin_dir, "tessellate-cli")
    original = level_info(cli, level)
    copies = lambda: glob.glob(os.path.join(recovery, "*.qmp"))  # noqa: E731
    display = xwindow.Display()
    first = start(editor, [level], bin_dir, log)
    second = None
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: first.poll() is None)
        if not window:
            raise Failure("no editor window within %d s" % WINDOW_SECONDS)
        display.activate(window)
        time.sleep(SETTLE_SECONDS)
        run(["import", "-window", "root", shot])
        origin = layer_client_origin(shot, window)
        xdotool("mousemove", origin[0] + TILE, origin[1] + TILE)
        shown = save_and_read(cli, level, SAVE_SECONDS)  # where the view is; an unmodified level
        for _ in range(5):
            again = save_and_read(cli, level, SAVE_SECONDS)
            if (again["scrollX"], again["scrollY"]) == (shown["scrollX"], shown["scrollY"]):
                break
            shown = again
        if copies():
            raise Failure("a recovery copy exists for a level that was just saved")
        x, y = pick_filled_cell(shown, client_size(shot, origin, window))

        def centre(cx, cy):
            return (origin[0] + cx * TILE + TILE // 2 - shown["scrollX"],
                    origin[1] + cy * TILE + TILE // 2 - shown["scrollY"])

        xdotool("mousemove", *centre(x, y))
        xdotool("key", "comma")
        xdotool("key", "f")
        xdotool("mousedown", 1)
        for dx in range(1, 4):
            xdotool("mousemove", *centre(x + dx, y))
        xdotool("mouseup", 1)
        xdotool("mousemove", *centre(x, y + 2))
        xdotool("key", "BackSpace")
        xdotool("click", 1)
        painted = time.time()
        # The copy written after the last stroke: its note is newer than the strokes.
        wait_for(lambda: any(os.path.getmtime(c) >= painted for c in copies()), COPY_SECONDS,
                 "no autosave copy after painting")
        time.sleep(0.5)  # the note follows the level file
        # Killed and not collected: the editor stays a zombie, as under a
        # launcher that does not wait for it. A restart a second later must
        # count it as ended.
        os.killpg(first.pid, signal.SIGKILL)
        time.sleep(1.0)

        second = start(editor, [], bin_dir, log)
        dialog = display.wait_for("Recover Levels", WINDOW_SECONDS, lambda: second.poll() is None)
        if not dialog:
            raise Failure("the restarted editor offered no recovery within %d s" % WINDOW_SECONDS)
        display.activate(dialog)
        time.sleep(0.5)
        run(["import", "-window", "root", shot])
        xdotool("key", "alt+r")
        # The note's original path is used only once the user agrees to it.
        question = display.wait_for("Tessellate", WINDOW_SECONDS, lambda: second.poll() is None)
        if not question:
            raise Failure("Recover did not ask whether Save should write the original file")
        display.activate(question)
        time.sleep(0.5)
        xdotool("key", "alt+y")
        window = display.wait_for("Fennick - meadow.qmp", WINDOW_SECONDS, lambda: second.poll() is None)
        if not window:
            raise Failure("the recovered level did not open under its original name")
        display.activate(window)
        time.sleep(SETTLE_SECONDS)
        saved = save_and_read(cli, level, SAVE_SECONDS)
        layer_index, tiles, events, word = expected_level(original, shown, (x, y), fast_drag=False)
        if saved["layers"][layer_index]["tiles"] != tiles or saved["events"] != events:
            raise Failure("the recovered level does not hold the painted cells")
        display.request_close(window.id)
        code = second.wait(timeout=EXIT_SECONDS)
        if code != 0:
            raise Failure("the editor exited with code %d" % code)
        if copies():
            raise Failure("recovery files were left after a clean close: %s" % copies())
        return "layer %d, cell (%d, %d): painted, autosaved, killed, recovered and saved" % (layer_index, x, y)
    finally:
        xwindow.release(display, first, second)


def main():
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("FAIL: stopped by SIGTERM (timeout)"))
    bin_dir, shot = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sample = os.path.join(bin_dir, "levels", "demo.qmp")
    work = tempfile.mkdtemp(prefix="tsl-recover-")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
    os.environ.pop("QT_QPA_PLATFORM", None)
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)
    settings = os.path.join(work, "config", "Kestrelworks")
    os.makedirs(settings)
    with open(os.path.join(settings, "Tessellate.conf"), "w") as conf:
        conf.write("[1.00]\nAutosave\\IntervalSeconds=%d\n" % AUTOSAVE_SECONDS)
    recovery = os.path.join(work, "data", "Kestrelworks", "Tessellate", "recovery")
    level = os.path.join(work, "meadow.qmp")
    shutil.copyfile(sample, level)
    log_path = os.path.join(work, "editor.log")
    try:
        with open(log_path, "w") as log:
            try:
                result = check_recovery(bin_dir, level, recovery, shot, log)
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


if __name__ == "__main__":
    sys.exit(main())
