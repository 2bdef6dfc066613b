#!/usr/bin/env python3
"""Switching layers in a real window: the editor is started under Xvfb on a
copy of the sample level, whose small layer 8 cannot scroll as far as the
sprite layer. With the pointer over the layer view, real keys scroll layer 4
to the right, switch to layer 8 and back to 4; Ctrl+S then stores the view's
position, which must be where layer 4 was left.

Usage: real_window_layers_test.py BIN_DIR SCREENSHOT.png   (inside xvfb-run)
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window_paint_test as paint  # noqa: E402
import real_window_tileset_test as tileset  # noqa: E402
import xwindow  # noqa: E402

Failure = paint.Failure
GLIDE_SECONDS = 1.5
STEPS_RIGHT = 10   # cells


def check_layers(bin_dir, level, shot, log):
    cli = os.path.join(bin_dir, "tessellate-cli")
    process = paint.start_editor(bin_dir, level, log)
    display = xwindow.Display()
    try:
        window = tileset.wait_window(display, process, "Fennick - ", paint.WINDOW_SECONDS)
        time.sleep(paint.SETTLE_SECONDS)
        paint.run(["import", "-window", "root", shot])
        origin = paint.layer_client_origin(shot, window)
        paint.xdotool("mousemove", origin[0] + paint.TILE, origin[1] + paint.TILE)
        for _ in range(STEPS_RIGHT):
            paint.xdotool("key", "Right")
        time.sleep(GLIDE_SECONDS)
        left = paint.settled_level(cli, level)
        if left["currentLayer"] != paint.SPRITE_LAYER or left["scrollX"] == 0:
            raise Failure("layer 4 was not scrolled: layer %d at %d, %d" % (
                left["currentLayer"] + 1, left["scrollX"], left["scrollY"]))
        paint.xdotool("key", "8")
        time.sleep(GLIDE_SECONDS)
        on8 = paint.save_and_read(cli, level, paint.SAVE_SECONDS)
        if on8["currentLayer"] != 7:
            raise Failure("the 8 key showed layer %d" % (on8["currentLayer"] + 1))
        paint.xdotool("key", "4")
        time.sleep(GLIDE_SECONDS)
        back = paint.save_and_read(cli, level, paint.SAVE_SECONDS)
        paint.run(["import", "-window", "root", shot])
        if (back["currentLayer"], back["scrollX"], back["scrollY"]) != (
                paint.SPRITE_LAYER, left["scrollX"], left["scrollY"]):
            raise Failure("4 -> 8 -> 4 came back to layer %d at %d, %d; layer 4 was left at %d, %d" % (
                back["currentLayer"] + 1, back["scrollX"], back["scrollY"], left["scrollX"], left["scrollY"]))
        paint.close_editor(display, window, process)
        return "layer 4 left at %d, %d; layer 8 shown at %d, %d; layer 4 back at %d, %d" % (
            left["scrollX"], left["scrollY"], on8["scrollX"], on8["scrollY"], back["scrollX"], back["scrollY"])
    finally:
        xwindow.release(display, process)


def main():
    return paint.run_on_sample_copy(check_layers, "tsl-layers-")


if __name__ == "__main__":
    sys.exit(main())
