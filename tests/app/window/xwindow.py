"""The little X11 the window tests and the idle benchmark need, through ctypes
and libX11 (no extra packages): find a mapped top-level window by its title,
tell where it is on the screen, and ask it to close the way a window
manager's close button does (WM_DELETE_WINDOW). Xvfb runs without a window
manager, so there is nobody who would act on _NET_CLOSE_WINDOW (wmctrl -c):
the close request goes straight to the window.

Also usable from a shell:
    python3 xwindow.py wait TITLE_PREFIX SECONDS   prints "ID X Y WIDTH HEIGHT TITLE", exit 1 on timeout
    python3 xwindow.py activate TITLE_PREFIX SECONDS   the same, and gives the window the focus
    python3 xwindow.py close ID
"""
import os
import signal
import ctypes
import ctypes.util
import sys
import time

_x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                          ctypes.POINTER(ctypes.c_uint)]
_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                  ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]

# A window that vanishes between XQueryTree and the next request must not end
# the caller (Xlib's default error handler exits the process).
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_ignore_errors)

_CLIENT_MESSAGE = 33
_IS_VIEWABLE = 2
_ANY_PROPERTY_TYPE = 0
_REVERT_TO_PARENT = 2


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Window:
    """A mapped top-level window: its id, title and rectangle on the screen."""

    def __init__(self, wid, title, x, y, width, height):
        self.id, self.title = wid, title
        self.x, self.y, self.width, self.height = x, y, width, height

    def __str__(self):
        return "%d %d %d %d %d %s" % (self.id, self.x, self.y, self.width, self.height, self.title)


class Display:
    def __init__(self):
        self.handle = _x.XOpenDisplay(None)
        if not self.handle:
            raise RuntimeError("cannot open the X display")

    def close(self):
        _x.XCloseDisplay(self.handle)

    def _atom(self, name):
        return _x.XInternAtom(self.handle, name, 0)

    def _title(self, window):
        """_NET_WM_NAME (UTF-8), else WM_NAME, as Qt sets both."""
        for name in (b"_NET_WM_NAME", b"WM_NAME"):
            actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
            items, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            status = _x.XGetWindowProperty(self.handle, window, self._atom(name), 0, 1024, 0, _ANY_PROPERTY_TYPE,
                                           ctypes.byref(actual_type), ctypes.byref(actual_format),
                                           ctypes.byref(items), ctypes.byref(remaining), ctypes.byref(data))
            if status != 0 or not data.value:
                continue
            try:
                if actual_format.value == 8 and items.value:
                    raw = ctypes.string_at(data.value, items.value)
                    return raw.decode("utf-8", errors="replace")
            finally:
                _x.XFree(data)
        return None

    def mapped_top_level_windows(self):
        """Every viewable child of the root window that has a title."""
        root = _x.XDefaultRootWindow(self.handle)
        root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _x.XQueryTree(self.handle, root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                             ctypes.byref(children), ctypes.byref(count)):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        found = []
        for wid in ids:
            attributes = _WindowAttributes()
            if not _x.XGetWindowAttributes(self.handle, wid, ctypes.byref(attributes)):
                continue
            if attributes.map_state != _IS_VIEWABLE:
                continue
            title = self._title(wid)
            if title is not None:
                found.append(Window(wid, title, attributes.x, attributes.y, attributes.width, attributes.height))
        return found

    def find(self, title_prefix):
        for window in self.mapped_top_level_windows():
            if window.title.startswith(title_prefix):
                return window
        return None

    def wait_for(self, title_prefix, seconds, still_running=lambda: True):
        """The first mapped window whose title starts with title_prefix, or
        None after the timeout or once still_running() says the owner is gone."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and still_running():
            window = self.find(title_prefix)
            if window:
                return window
            time.sleep(0.1)
        return None

    def activate(self, window):
        """What a window manager does when the user clicks into the window:
        it gets the keyboard focus, so the application becomes the active
        one, and the pointer rests inside it (over its middle)."""
        _x.XWarpPointer(self.handle, 0, window.id, 0, 0, 0, 0, window.width // 2, window.height // 2)
        _x.XSetInputFocus(self.handle, window.id, _REVERT_TO_PARENT, 0)
        _x.XSync(self.handle, 0)

    def request_close(self, wid):
        event = _ClientMessage()
        event.type = _CLIENT_MESSAGE
        event.window = wid
        event.message_type = self._atom(b"WM_PROTOCOLS")
        event.format = 32
        event.data[0] = self._atom(b"WM_DELETE_WINDOW")
        event.data[1] = 0  # CurrentTime
        _x.XSendEvent(self.handle, wid, 0, 0, ctypes.byref(event))
        _x.XSync(self.handle, 0)


def _main(argv):
    display = Display()
    try:
        if len(argv) == 4 and argv[1] in ("wait", "activate"):
            window = display.wait_for(argv[2], float(argv[3]))
            if not window:
                return 1
            if argv[1] == "activate":
                display.activate(window)
            print(window)
            return 0
        if len(argv) == 3 and argv[1] == "close":
            display.request_close(int(argv[2]))
            return 0
    finally:
        display.close()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(_main(sys.argv))


def release(display, *processes):
    """Closes the display connection and kills what is still running of the
    editors a test started (with anything they started)."""
    display.close()
    for process in processes:
        if process and process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
