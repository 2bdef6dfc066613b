"""The little X11 the window tests need, through ctypes and libX11 (no extra
packages): find a top-level window by its title and ask it to close the way a
window manager's close button does (WM_DELETE_WINDOW)."""
import ctypes
import ctypes.util

_x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                          ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                          ctypes.POINTER(ctypes.c_uint)]
_x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]

_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class Display:
    def __init__(self):
        self.handle = _x.XOpenDisplay(None)
        if not self.handle:
            raise RuntimeError("cannot open the X display")

    def close(self):
        _x.XCloseDisplay(self.handle)

    def top_level_windows(self):
        """(window id, title) of every child of the root window that has a name."""
        root = _x.XDefaultRootWindow(self.handle)
        root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not _x.XQueryTree(self.handle, root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                             ctypes.byref(children), ctypes.byref(count)):
            return []
        found = []
        for i in range(count.value):
            name = ctypes.c_char_p()
            if _x.XFetchName(self.handle, children[i], ctypes.byref(name)) and name.value is not None:
                found.append((children[i], name.value.decode("latin-1")))
        if children:
            _x.XFree(children)
        return found

    def find(self, title_prefix):
        for window, title in self.top_level_windows():
            if title.startswith(title_prefix):
                return window, title
        return None

    def request_close(self, window):
        event = _ClientMessage()
        event.type = _CLIENT_MESSAGE
        event.window = window
        event.message_type = _x.XInternAtom(self.handle, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = _x.XInternAtom(self.handle, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        _x.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event))
        _x.XFlush(self.handle)
