#!/usr/bin/env python3
"""The caption drop-down lists in a real window: a click opens the tiles
view's overlay list (it holds the mouse while open), Escape closes it, and
the palette under it looks as before. Opened again, the list is closed by
a command that opens a dialog (Help > About through its keys), and a click
on the dialog's OK button reaches the dialog, which closes; the editor then
exits with code 0.

Usage: real_window_dropdown_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import real_window_tileset_test as tileset  # noqa: E402
import xwindow  # noqa: E402

ABOUT = "About Fennick"
# The tiles view's caption strip, right to left: 16 trailing pixels, help 20,
# gap 8, then the overlay drop-down, 64 wide; its list rows are 16 high.
OVERLAY_RIGHT = 16 + 20 + 8
OVERLAY_WIDTH = 64
LIST_ROWS = 4

Failure = paint.Failure


def check_drop_downs(bin_dir, level, shot, log):
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = tileset.wait_window(display, process, "Fennick - ", paint.WINDOW_SECONDS)
        time.sleep(paint.SETTLE_SECONDS)
        paint.run(["import", "-window", "root", shot])
        top, right = tileset.tiles_view_caption(shot, window)
        left = right - OVERLAY_RIGHT - OVERLAY_WIDTH
        drop_down = (left + OVERLAY_WIDTH // 2, top + paint.CAPTION_HEIGHT // 2)
        under_list = (left, top + paint.CAPTION_HEIGHT, OVERLAY_WIDTH, LIST_ROWS * tileset.LIST_ROW)

        def list_area():
            paint.run(["import", "-window", "root", shot])
            return paint.pixels(shot, *under_list)

        closed = list_area()
        paint.xdotool("mousemove", *drop_down)
        paint.xdotool("click", "1")
        time.sleep(0.3)
        if list_area() == closed:
            raise Failure("a click on the overlay drop-down opened no list")
        paint.xdotool("key", "Escape")
        time.sleep(0.3)
        if list_area() != closed:
            raise Failure("Escape did not close the open list")

        paint.xdotool("click", "1")
        time.sleep(0.3)
        if list_area() == closed:
            raise Failure("the overlay list did not open again")
        paint.xdotool("key", "alt+h")
        paint.xdotool("key", "a")
        about = tileset.wait_window(display, process, ABOUT)
        paint.run(["import", "-window", "root", shot.replace(".png", "_about.png")])
        # OK is the only button, in the dialog's bottom right corner.
        paint.xdotool("mousemove", about.x + about.width - 50, about.y + about.height - 24)
        paint.xdotool("click", "1")
        try:
            tileset.wait_closed(display, ABOUT)
        except Failure:
            raise Failure("a click on OK did not reach the About box opened over an open list")
        time.sleep(0.3)
        if list_area() != closed:
            raise Failure("the list stayed open behind the dialog")

        paint.close_editor(display, window, process)
        return "Escape closed the overlay list; Help > About closed it and took the click on OK"
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_drop_downs, "tsl-dropdown-")


if __name__ == "__main__":
    sys.exit(main())
