#!/usr/bin/env python3
"""Writes the seeds of the editor and window fuzz targets into fuzz/corpus/editor/ and
fuzz/corpus/window/: a small drawing with a sequence of window events after it, laid out as
fuzz_editor.cpp and fuzz_window.cpp read them (everything is taken from the input's end: the
event count, then each event's bytes, each event's own bytes again from its end). Run it
again after changing the layout or the events below."""
import os

EVENT_BYTES = 12
here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def num(v, lo):
    """The two bytes FuzzInput.Int(lo, hi) turns into v."""
    u = v - lo
    assert 0 <= u < 65536, (v, lo)
    return [u >> 8, u & 255]


def xy(x, y):
    return num(x, -24) + num(y, -24)


# Events, each the bytes in the order the target takes them: its kind first.
def mode(i):
    return [17] + num(i, -1)


def stroke(x1, y1, x2, y2, how=0):
    # how 0: from a raw point, to that point moved by (dx, dy); bit 7 adds moves on the way
    return [6, how] + xy(x1, y1) + num(x2 - x1, -60) + num(y2 - y1, -60)


def snapped_stroke(pick_a, pick_b, how=3):
    # both ends on entity points (line ends chosen by pick byte), no offset
    return [6, how] + num(0, -4) + num(0, -4) + [pick_a] + num(0, -4) + num(0, -4) + [pick_b]


def key(k):
    return [11, k]  # index into the target's key table; 0 = Esc, 1 = Home, 10 = Enter


OK = [22]
CANCEL = [23]


def wheel(x, y, down):
    return [10] + xy(x, y) + [1 if down else 0]


def resize(w, h, ratio_index, settle):
    return [13] + num(w, 0) + num(h, 0) + [ratio_index, 1 if settle else 0]


def gesture():
    return [15] + xy(60, 60) + [40, 0, 1, 8, 0, 248, 0]  # b0 = a0 + (40, 0); one move


def grid(on):
    return [19, 1 if on else 0]


def step_text(i):
    return [20, i]


def seed(drawing, events, event_bytes=EVENT_BYTES):
    tail = []
    for e in events:
        assert len(e) <= event_bytes, e
        padded = e + [0] * (event_bytes - len(e))
        # The event's bytes are read from their end: its first byte goes last.
        tail += list(reversed(padded))
    count = num(len(events), 0)
    # The whole tail is read from the input's end: count first, then the events in order.
    stream = count + tail
    return drawing + bytes(reversed(stream))


# The window target's events (ten bytes each); points are logical pixels of the paint area.
WINDOW_EVENT_BYTES = 10


def wpt(x, y):
    return num(x, -20) + num(y, -20)


def w_mode(i):
    return [6, 0, i]


def w_mouse(action, x, y, button=0):  # action 0 press, 1 move, 2 release
    return [0, action] + wpt(x, y) + [button, 0]


def w_pen(action, x, y):  # TabletPress with the tip held, TabletMove held, TabletRelease
    return [2, {0: 32, 1: 33, 2: 2}[action]] + wpt(x, y) + [0]


def w_touch(finger, action, x, y):  # action 0 press (or move), 1 move, 2 release
    return [3, finger | (action << 1)] + wpt(x, y)


def w_wheel(x, y, notch):
    return [4] + wpt(x, y) + [notch & 255, 0]


def w_key(index):  # 0 Esc, 1 Home, 3 Left, 7 PageUp, 9 Return
    return [5, index, 0]


W_OK = [6, 6]
W_CANCEL = [6, 7]


def window_seeds(box):
    return {
        "mouse_line_ok": [w_mode(2), w_mouse(0, 40, 40), w_mouse(1, 80, 60), w_mouse(2, 120, 90),
                          W_OK],
        "pen_line_enter": [w_mode(2), w_pen(0, 30, 30), w_pen(1, 70, 50), w_pen(2, 110, 80),
                           w_key(9)],
        "touch_line_esc_ok": [w_mode(2), w_touch(0, 0, 40, 40), w_touch(0, 1, 90, 70),
                              w_touch(0, 2, 90, 70), w_key(0), w_touch(0, 0, 20, 80),
                              w_touch(0, 2, 100, 20), W_OK],
        "pinch_wheel_cancel": [w_touch(0, 0, 50, 50), w_touch(1, 0, 120, 90),
                               w_touch(1, 1, 150, 110), w_touch(0, 2, 50, 50),
                               w_touch(1, 2, 150, 110), w_wheel(100, 80, 15), w_key(1),
                               w_key(3), W_CANCEL],
        "arc_pen_ok": [w_mode(3), w_pen(0, 30, 60), w_pen(2, 60, 30), w_pen(0, 60, 30),
                       w_pen(1, 80, 40), w_pen(2, 90, 60), W_OK],
        "ok_nothing_then_line": [W_OK, [6, 4], [6, 5, 1, 7], w_mode(2), w_mouse(0, 30, 30),
                                 w_mouse(2, 130, 60), [7] + num(600, 0) + num(400, 0), W_OK],
    }


def main():
    box = open(os.path.join(root, "tests/data/x11_window.txt"), "rb").read()
    kinds = open(os.path.join(root, "tests/data/draw_all_kinds.txt"), "rb").read()
    seeds = {
        "line_ok": (box, [mode(2), stroke(40, 40, 100, 80), OK]),
        "snapped_line_ok": (box, [mode(2), snapped_stroke(0, 129), OK]),
        "arc_ok": (box, [mode(3), stroke(40, 40, 80, 20), stroke(80, 20, 120, 60), OK]),
        "tap_esc_line_ok": (box, [mode(2), stroke(50, 50, 50, 50, 4), key(0),
                                  stroke(30, 30, 90, 90, 128), OK]),
        "view_then_cancel": (box, [wheel(80, 60, True), key(1), key(4), resize(200, 100, 3, True),
                                   gesture(), mode(2), stroke(20, 20, 60, 20), CANCEL]),
        "grid_line_ok": (kinds, [grid(True), step_text(0), mode(2), stroke(10, 10, 70, 50), OK]),
        "ok_nothing_added": (kinds, [OK, mode(2), stroke(10, 100, 60, 50), key(0), key(0), OK]),
    }
    out = os.path.join(here, "corpus", "editor")
    os.makedirs(out, exist_ok=True)
    for name, (drawing, events) in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(seed(drawing, events))
    out = os.path.join(here, "corpus", "window")
    os.makedirs(out, exist_ok=True)
    for name, events in window_seeds(box).items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(seed(box, events, WINDOW_EVENT_BYTES))


main()
