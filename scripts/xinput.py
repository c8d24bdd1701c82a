#!/usr/bin/env python3
"""Real key presses, clicks, window lookups and pictures on an X display,
through the X server's test extension (XTest), for the walks under Xvfb.
Needs only libX11 and libXtst (installed with Qt's xcb platform).

  xinput.py find REGEX          ids of the shown windows whose title matches
  xinput.py titles              titles of the shown windows, one a line
  xinput.py geom ID             X Y W H of the window on the screen
  xinput.py focus ID            raises the window and gives it the keyboard
  xinput.py key NAME...         e.g. Escape Return Tab alt+e ctrl+a
  xinput.py type TEXT           types the text (ASCII)
  xinput.py click X Y [COUNT]   left clicks at a point of the screen
  xinput.py shot ID FILE.png    the screen's pixels where the window is
"""
import ctypes
import ctypes.util
import re
import struct
import sys
import time
import zlib

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XRaiseWindow.argtypes = [ctypes.c_void_p, Window]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]

# A request on a window that went away meanwhile (a closed popup) must not
# end the walk: X errors are ignored, the next check tells what is shown.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = ERROR_HANDLER(lambda d, e: 0)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
x11.XSetErrorHandler(_ignore_errors)

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
root = x11.XDefaultRootWindow(display)


def children(w):
    r, p = Window(), Window()
    kids = ctypes.POINTER(Window)()
    n = ctypes.c_uint()
    if not x11.XQueryTree(display, w, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return []
    out = [kids[i] for i in range(n.value)]
    if kids:
        x11.XFree(kids)
    return out


def title(w):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, w, ctypes.byref(name)) and name.value is not None:
        text = name.value.decode("utf-8", "replace")
        return text
    return None


def viewable(w):
    a = XWindowAttributes()
    x11.XGetWindowAttributes(display, w, ctypes.byref(a))
    return a.map_state == 2


def shown():
    """(id, title) of every viewable window with a title, bottom to top."""
    found = []

    def walk(w):
        for c in children(w):
            if not viewable(c):
                continue
            t = title(c)
            if t is not None:
                found.append((c, t))
            walk(c)
    walk(root)
    return found


def geom(w):
    a = XWindowAttributes()
    x11.XGetWindowAttributes(display, w, ctypes.byref(a))
    x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
    x11.XTranslateCoordinates(display, w, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
    return x.value, y.value, a.width, a.height


MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}


def keycode(name):
    sym = x11.XStringToKeysym(name.encode())
    if sym == 0 and len(name) == 1:
        sym = ord(name)
    return x11.XKeysymToKeycode(display, sym)


def press(combo):
    parts = combo.split("+")
    mods = [keycode(MODIFIERS.get(m, m)) for m in parts[:-1]]
    last = parts[-1]
    shift = len(last) == 1 and (last.isupper() or last in '~!@#$%^&*()_+{}|:"<>?')
    for m in mods + ([keycode("Shift_L")] if shift else []):
        xtst.XTestFakeKeyEvent(display, m, 1, 0)
    names = {" ": "space", ".": "period", ",": "comma", "/": "slash", "-": "minus", "_": "underscore",
             ":": "colon", ";": "semicolon"}
    code = keycode(names.get(last, last))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    for m in reversed(mods + ([keycode("Shift_L")] if shift else [])):
        xtst.XTestFakeKeyEvent(display, m, 0, 0)
    x11.XSync(display, 0)
    time.sleep(0.05)


def click(x, y, count):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XSync(display, 0)
    time.sleep(0.05)
    for _ in range(count):
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        x11.XSync(display, 0)
        time.sleep(0.08)


def png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def shot(w, path):
    x, y, width, height = geom(w)
    a = XWindowAttributes()
    x11.XGetWindowAttributes(display, root, ctypes.byref(a))
    x0, y0 = max(0, x), max(0, y)
    width, height = min(width, a.width - x0), min(height, a.height - y0)
    ptr = x11.XGetImage(display, root, x0, y0, width, height, 0xffffffff, 2)  # ZPixmap
    if not ptr:
        sys.exit("no image")
    img = XImage.from_address(ptr)
    if img.bits_per_pixel != 32:
        sys.exit("only 32-bit screens")
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    rows = []
    for r in range(height):
        line = data[r * img.bytes_per_line: r * img.bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    png(path, width, height, rows)


def main(argv):
    cmd = argv[1]
    if cmd == "find":
        pattern = re.compile(argv[2])
        for w, t in shown():
            if pattern.search(t):
                print(w)
    elif cmd == "titles":
        for _, t in shown():
            print(t)
    elif cmd == "geom":
        print(*geom(int(argv[2])))
    elif cmd == "focus":
        w = int(argv[2])
        x11.XRaiseWindow(display, w)
        x11.XSetInputFocus(display, w, 1, 0)  # RevertToPointerRoot, now
        x11.XSync(display, 0)
    elif cmd == "key":
        for combo in argv[2:]:
            press(combo)
    elif cmd == "type":
        for ch in argv[2]:
            press(ch)
    elif cmd == "click":
        click(int(argv[2]), int(argv[3]), int(argv[4]) if len(argv) > 4 else 1)
    elif cmd == "shot":
        shot(int(argv[2]), argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
