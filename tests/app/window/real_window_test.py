#!/usr/bin/env python3
"""The editor in a real window: started under Xvfb (24-bit screen) on the
bundled sample level, it maps its main window titled after the level with no
message box over it, the window shows the editor (many colours, not one flat
area), keys typed after a modal dialog closed still reach it (there is no
window manager to give the focus back), and the program exits with code 0
when the window is closed.

Usage: real_window_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run, see run_real_window_test.sh)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402

WINDOW_SECONDS = 20      # start-up on a loaded CI machine, tile cache included
PAINT_SECONDS = 1.5      # the first paint of every pane after mapping
EXIT_SECONDS = 10
# The sample level's tiles alone bring far more colours than the frame, the
# captions and the status bar; a window that only painted its chrome, or a
# black one, stays well below this.
MIN_COLOURS = 200
MIN_SPREAD = 0.05


DIALOG_SECONDS = 10


class Failure(Exception):
    pass


def xdotool_keys(*keys):
    """Typed as on a keyboard: they go to the window that has the X focus."""
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(keys), check=True, timeout=30)


def check_keys_after_dialog(display, window, still_running):
    """Opens the About box from the Help menu, closes it with Escape, and
    starts a new level with Ctrl+N: the title then names "Untitled"."""
    xdotool_keys("alt+h", "a")
    about = display.wait_for("About Fennick", DIALOG_SECONDS, still_running)
    if not about:
        raise Failure("Alt+H, A did not open the About box; windows: %s"
                      % [w.title for w in display.mapped_top_level_windows()])
    xdotool_keys("Escape")
    end = time.monotonic() + DIALOG_SECONDS
    while display.find("About Fennick") and time.monotonic() < end:
        time.sleep(0.1)
    if display.find("About Fennick"):
        raise Failure("Escape did not close the About box")
    xdotool_keys("ctrl+n")
    if not display.wait_for("Fennick - Untitled", DIALOG_SECONDS, still_running):
        titles = [w.title for w in display.mapped_top_level_windows()]
        raise Failure("Ctrl+N after the About box closed did not start a new level: the keys went nowhere; "
                      "windows: %s" % titles)


def window_colours(shot, window):
    """Distinct colours and the standard deviation of the grey levels (0..1)
    inside the window's rectangle of the screenshot."""
    crop = "%dx%d+%d+%d" % (window.width, window.height, window.x, window.y)
    out = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-format", "%k %[fx:standard_deviation]",
                          "info:"], check=True, capture_output=True, text=True, timeout=30).stdout.split()
    return int(out[0]), float(out[1])


def check_editor(editor, level, shot, log):
    level_name = os.path.splitext(os.path.basename(level))[0]
    process = subprocess.Popen([editor, level], stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                               cwd=os.path.dirname(editor), start_new_session=True)
    display = xwindow.Display()
    try:
        window = display.wait_for("Fennick - ", WINDOW_SECONDS, lambda: process.poll() is None)
        if process.poll() is not None:
            raise Failure("the editor exited with code %d before its window appeared" % process.returncode)
        if not window:
            raise Failure("no window titled 'Fennick - ...' was mapped within %d s; windows: %s"
                          % (WINDOW_SECONDS, [w.title for w in display.mapped_top_level_windows()]))
        if level_name not in window.title:
            raise Failure("the window title '%s' does not name the level %s" % (window.title, level_name))
        if window.width < 640 or window.height < 480:
            raise Failure("the main window is only %dx%d" % (window.width, window.height))

        display.activate(window)  # as a user's click would: focus, pointer over the level
        time.sleep(PAINT_SECONDS)
        others = [w.title for w in display.mapped_top_level_windows() if w.id != window.id]
        subprocess.run(["import", "-window", "root", shot], check=True, timeout=30)
        if others:
            raise Failure("a window other than the editor is open: %s" % others)
        colours, spread = window_colours(shot, window)
        if colours < MIN_COLOURS or spread < MIN_SPREAD:
            raise Failure("the editor's window looks blank: %d colours, grey spread %.3f (screenshot %s)"
                          % (colours, spread, shot))

        check_keys_after_dialog(display, window, lambda: process.poll() is None)

        display.request_close(window.id)
        try:
            code = process.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            others = [w.title for w in display.mapped_top_level_windows()]
            raise Failure("the editor did not exit within %d s of its window being closed; windows: %s"
                          % (EXIT_SECONDS, others))
        if code != 0:
            raise Failure("the editor exited with code %d after its window was closed" % code)
        return "window '%s' %dx%d, %d colours, grey spread %.3f, keys after a dialog, exit code 0" % (
            window.title, window.width, window.height, colours, spread)
    finally:
        xwindow.release(display, process)


def main():
    # A timeout's SIGTERM still runs the clean-up below and kills the editor.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("FAIL: stopped by SIGTERM (timeout)"))
    bin_dir, shot = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    editor = os.path.join(bin_dir, "tessellate")
    level = os.path.join(bin_dir, "levels", "demo.qmp")
    for needed in (editor, level):
        if not os.path.isfile(needed):
            print("FAIL: %s is missing: build everything first" % needed)
            return 1
    if os.path.exists(shot):
        os.remove(shot)

    work = tempfile.mkdtemp(prefix="tsl-window-")
    # The user's own settings (recent files, window placement) stay untouched,
    # and every run starts like a first start.
    os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    os.environ.pop("QT_QPA_PLATFORM", None)
    os.environ["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)
    log_path = os.path.join(work, "editor.log")
    try:
        with open(log_path, "w") as log:
            try:
                result = check_editor(editor, level, shot, log)
            except Failure as failure:
                log.flush()
                with open(log_path) as written:
                    output = written.read().strip()
                print("FAIL: %s" % failure)
                if output:
                    print("editor output:\n" + output)
                return 1
        print("PASS: %s; screenshot %s" % (result, shot))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
