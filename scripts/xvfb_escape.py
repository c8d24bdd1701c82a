#!/usr/bin/env python3
"""Escape, the close box and Cancel on the screens that hold typed input, and
typing straight after New in the students editor, with real key presses and
clicks under an X server:

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 scripts/xvfb_escape.py [build/run]

Keys and clicks go through the XTEST extension (libXtst), as xdotool sends
them; with no window manager the script gives the keyboard focus to the
newest window, as one would. Each step checks which windows are open
afterwards; the exit status is the number of failed steps. PNGs of the
screen go to <run>/screenshots/xvfb_escape_*.png.

The question box is answered with Tab and Space (the No button), so that the
walk does not depend on where Escape and Enter in the box are delivered.
"""
import ctypes
import os
import struct
import subprocess
import sys
import time
import zlib

X = ctypes.cdll.LoadLibrary("libX11.so.6")
XT = ctypes.cdll.LoadLibrary("libXtst.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
X.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
X.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
X.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
XT.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XT.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XT.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]

dpy = X.XOpenDisplay(None)
if not dpy:
    sys.exit("no X display")
root = X.XDefaultRootWindow(dpy)
shown_order = []  # top-level windows in the order they were first seen


def windows():
    """The viewable top-level windows as {title: (window, x, y, width, height)}."""
    r, p, children, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    X.XQueryTree(dpy, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    found = {}
    for i in range(n.value):
        w = children[i]
        attributes = WindowAttributes()
        X.XGetWindowAttributes(dpy, w, ctypes.byref(attributes))
        if attributes.map_state != 2 or attributes.override_redirect:
            continue
        name = ctypes.c_char_p()
        if X.XFetchName(dpy, w, ctypes.byref(name)) and name.value:
            title = name.value.decode("utf-8", "replace")
            found[title] = (w, attributes.x, attributes.y, attributes.width, attributes.height)
            if w not in shown_order:
                shown_order.append(w)
    return found


def settle(seconds=1.0):
    X.XSync(dpy, 0)
    time.sleep(seconds)


def focus_newest():
    """What a window manager does for a window that opens: it gets the keys."""
    open_now = {w for (w, *_rest) in windows().values()}
    for w in reversed(shown_order):
        if w in open_now:
            X.XRaiseWindow(dpy, w)
            X.XSetInputFocus(dpy, w, 2, 0)
            settle(0.4)
            return


def key(name, *modifiers):
    codes = [X.XKeysymToKeycode(dpy, X.XStringToKeysym(m.encode())) for m in modifiers]
    code = X.XKeysymToKeycode(dpy, X.XStringToKeysym(name.encode()))
    for c in codes:
        XT.XTestFakeKeyEvent(dpy, c, 1, 0)
    XT.XTestFakeKeyEvent(dpy, code, 1, 0)
    XT.XTestFakeKeyEvent(dpy, code, 0, 0)
    for c in reversed(codes):
        XT.XTestFakeKeyEvent(dpy, c, 0, 0)
    settle(0.25)


NAMES = {".": "period", ":": ":", " ": "space", "\n": "Return"}


def type_text(text):
    for ch in text:
        if ch == ":":
            key("colon", "Shift_L")
        elif ch.isupper():
            key(ch, "Shift_L")
        else:
            key(NAMES.get(ch, ch))


def click(title, x, y, count=1):
    """A click at (x, y) of the window; a negative y counts from its bottom."""
    w, wx, wy, width, height = windows()[title]
    if y < 0:
        y += height
    XT.XTestFakeMotionEvent(dpy, -1, wx + x, wy + y, 0)
    for _ in range(count):
        XT.XTestFakeButtonEvent(dpy, 1, 1, 0)
        XT.XTestFakeButtonEvent(dpy, 1, 0, 0)
        X.XFlush(dpy)
        time.sleep(0.08)
    settle(0.6)


def shot(name, title):
    w, x, y, width, height = windows()[title]
    image_pointer = X.XGetImage(dpy, root, x, y, width, height, 0xFFFFFFFF, 2)
    image = Image.from_address(image_pointer)
    data = ctypes.string_at(image.data, image.bytes_per_line * height)
    rows = []
    for row in range(height):
        line = data[row * image.bytes_per_line: row * image.bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\0" + bytes(rgb))
    X.XDestroyImage(ctypes.c_void_p(image_pointer))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, "xvfb_escape_%s.png" % name), "wb") as f:
        f.write(png)


failures = 0


def expect(step, title, is_open):
    global failures
    now = windows()
    ok = (title in now) == is_open
    print(("ok   " if ok else "FAIL ") + step + ("" if ok else "  (windows: %s)" % sorted(now)))
    failures += 0 if ok else 1


def keep_editing():
    """No on the question: Tab from Yes to No, then Space presses it."""
    focus_newest()
    key("Tab")
    key("space")
    settle(0.6)


QUESTION = "Warning"

RUN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/run")
OUT = os.path.join(RUN, "screenshots")
os.makedirs(OUT, exist_ok=True)
os.chdir(RUN)
app = subprocess.Popen(["./Quorel"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    time.sleep(6)
    focus_newest()
    key("Escape")  # the splash
    settle()
    MAIN = next(t for t in windows() if "Duzudoder" in t)

    def main_menu(menu, item):
        X.XSetInputFocus(dpy, windows()[MAIN][0], 2, 0)
        settle(0.3)
        key(menu, "Alt_L")
        key(item)
        settle(1.5)
        focus_newest()

    # Each screen: untouched, Escape closes it; changed, Escape asks and No
    # keeps it; Cancel then closes it without a question.
    screens = [
        # title, menu keys, where to change it (x, y, typed or None for a click), Cancel (x, y)
        ("School year", ("s", "s"), (85, 224, "20.2."), (302, 276)),
        ("Options", ("s", "o"), (30, 295, None), (498, 371)),
        # The time labels grow to show every unit: Cancel stays at the bottom.
        ("Time labels", ("s", "t"), (70, 45, "06:55\n"), (212, -24)),
    ]
    for title, menu, change, cancel in screens:
        main_menu(*menu)
        expect(title + " opens", title, True)
        key("Escape")
        expect(title + ": untouched, Escape closes it", title, False)
        expect(title + ": ... without a question", QUESTION, False)
        main_menu(*menu)
        x, y, typed = change
        click(title, x, y, 2 if typed and title == "Time labels" else 1)
        if typed:
            key("a", "Control_L")
            type_text(typed)
        shot(title.lower().replace(" ", "_") + "_changed", title)
        key("Escape")
        expect(title + ": changed, Escape asks", QUESTION, True)
        if QUESTION in windows():
            shot(title.lower().replace(" ", "_") + "_question", QUESTION)
        keep_editing()
        expect(title + ": No keeps the screen", title, True)
        expect(title + ": ... and the question is gone", QUESTION, False)
        click(title, *cancel)
        expect(title + ": Cancel closes it", title, False)
        expect(title + ": ... without a question", QUESTION, False)

    # A date that is no date, then Escape: only the question comes; the date
    # is not checked on its way to it (Yes drops it, No hands it back).
    main_menu("s", "s")
    click("School year", 275, 138)
    key("a", "Control_L")
    type_text("99.1.")
    key("Escape")
    settle()
    expect("School year: a wrong date, Escape asks", QUESTION, True)
    expect("School year: ... and tells no error over the question", "Error", False)
    keep_editing()
    expect("School year: No keeps the screen with the wrong date", "School year", True)
    click("School year", 302, 276)
    expect("School year: Cancel closes it", "School year", False)
    expect("School year: ... and tells no error", "Error", False)
    for stray in ("Error", QUESTION):  # a failed step may leave one open
        if stray in windows():
            focus_newest()
            key("space")

    # The lesson dialog: a double click on an empty cell of the grid.
    LESSON = "New lesson"
    main = windows()[MAIN]
    click(MAIN, main[3] // 2, main[4] // 2, 2)
    settle(1.5)
    focus_newest()
    expect("the lesson dialog opens", LESSON, True)
    if LESSON in windows():
        click(LESSON, 270, 311)  # the first turn part: its name field opens
        click(LESSON, 740, 505)
        type_text("Lab")
        shot("lesson_changed", LESSON)
        key("Escape")
        expect("Lesson: changed, Escape asks", QUESTION, True)
        keep_editing()
        expect("Lesson: No keeps the dialog", LESSON, True)
        click(LESSON, 862, 586)
        expect("Lesson: Cancel closes it", LESSON, False)
        expect("Lesson: ... without a question", QUESTION, False)

    # The turn editor: Edit > Courses, the first course, its first turn's groups.
    main_menu("e", "c")
    if "Courses" in windows():
        click("Courses", 100, 108, 2)
        settle(2)
        focus_newest()
        expect("the course screen opens", "Course", True)
        click("Course", 650, 342, 2)
        settle(2)
        focus_newest()
        expect("the turn editor opens", "Turn parts and groups", True)
        if "Turn parts and groups" in windows():
            click("Turn parts and groups", 95, 376)  # add a turn part
            shot("turn_editor_changed", "Turn parts and groups")
            key("Escape")
            expect("Turn editor: changed, Escape asks", QUESTION, True)
            keep_editing()
            expect("Turn editor: No keeps it", "Turn parts and groups", True)
            click("Turn parts and groups", 676, 514)
            expect("Turn editor: Cancel closes it", "Turn parts and groups", False)
            expect("Turn editor: ... and the course screen stays", "Course", True)
        focus_newest()
        key("Escape")
        expect("the untouched course screen closes on Escape", "Course", False)
        focus_newest()
        key("Escape")

    # The students editor: New, then the number typed straight away.
    main_menu("e", "s")
    expect("the students editor opens", "Students", True)
    if "Students" in windows():
        click("Students", 750, 90)
        type_text("4711\n")
        shot("students_typed_after_new", "Students")
        key("Escape")
        expect("Students: the typed row is held, Escape asks", QUESTION, True)
        keep_editing()
        click("Students", 802, 576)
        expect("Students: Cancel closes it", "Students", False)
finally:
    app.terminate()
    app.wait()
print("%d failed" % failures)
sys.exit(failures)
