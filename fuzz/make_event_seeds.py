#!/usr/bin/env python3
"""Writes the seed inputs of the events fuzzer into corpus/events/.

Each seed is a short host session encoded the way events_fuzzer.cpp decodes
its input: four key codes, a tool, then per operation a switch byte, a
call-back budget byte, the operation byte and its arguments. A switch byte
from 0xB0 to 0xDF makes the operation a touch event (TOUCH_OPS). The call-back
decisions come from the back of the input; the seeds leave that part empty,
so drivers keep asking for time events and host callbacks do nothing.
Keep the encoders below in step with the decoder when it changes.
"""
import os
import struct

KEYS = [10, 11, 12, 13]  # forward, backward, left, right


def coord(v):
    # Coordinate(): a kind byte below 200, then U16 = (v + 0.5) * 32768.
    return bytes([0]) + struct.pack("<H", max(0, min(65535, round((v + 0.5) * 32768))))


def plain(value, scale):
    # Double(scale), plausible form: kind 8, then int16 = value / scale * 16384.
    return bytes([8]) + struct.pack("<h", max(-32768, min(32767, round(value / scale * 16384))))


NAN = bytes([0])
# Coordinate(): a kind byte from 200 reads a Double, whose kind 0 is NaN.
COORD_NAN = bytes([200, 0])
POS_INF = bytes([1])
ZERO = bytes([6])


def time(t=0.0):
    return ZERO if t == 0.0 else plain(t, 0.05)


def mod(m):
    return bytes([m])  # below 192: m % 4


BUTTON = {1: 0, 2: 3, 3: 5, 0: 6}
OPS = {
    "MouseDown": 0, "MouseDrag": 1, "MouseUp": 3, "KeyDown": 4, "KeyDrag": 5, "KeyUp": 6,
    "WheelDrag": 7, "TimeEvent": 8, "EndDriver": 10, "Clock": 11, "SetTool": 12,
    "SetViewPoint": 13, "Animation": 14, "Motion": 15, "Orbit": 16, "Correction": 17,
    "Rebind": 18, "Box": 19, "CursorSetting": 20, "OrbitCentre": 21, "RaysAndDistance": 22,
    "HostPick": 23,
}


def op(name, args=b""):
    return bytes([1, 0, OPS[name]]) + args


TOUCH_OPS = {"TouchDown": 0, "TouchMove": 2, "TouchUp": 5, "TouchCancel": 7}


def touch(name, m, finger=0, x=0.5, y=0.5, t=0.0):
    # Switch byte 0xB0, no call-backs, the touch operation, its modifier,
    # then the finger's id (below 240: id % 12), position and time.
    out = bytes([0xB0, 0, TOUCH_OPS[name]]) + mod(m)
    if name != "TouchCancel":
        out += bytes([finger]) + coord(x) + coord(y)
    return out + time(t)


def fingers(moves, m=0):
    """Fingers down, moving and lifting: a list of (name, finger, x, y)."""
    out = b""
    for name, finger, x, y in moves:
        out += tick() + touch(name, m, finger, x, y)
    return out


def mouse_down(m, button, x, y, t=0.0):
    return op("MouseDown", mod(m) + bytes([BUTTON[button]]) + coord(x) + coord(y) + time(t))


def mouse_drag(m, x, y, t=0.0):
    return op("MouseDrag", mod(m) + coord(x) + coord(y) + time(t))


def mouse_up(m, button, x, y, t=0.0):
    return op("MouseUp", mod(m) + bytes([BUTTON[button]]) + coord(x) + coord(y) + time(t))


def key(name, m, index, t=0.0):
    return op(name, mod(m) + bytes([index]) + time(t))


def wheel(m, delta, value=0, t=0.0, x=0.5, y=0.5):
    value_byte = 0 if value == 0 else 200
    return op("WheelDrag", mod(m) + coord(x) + coord(y) + bytes([value_byte])
              + plain(delta, 3.0) + time(t))


# The cursor-centred settings: bit 0 chooses the zoom (set) or the picked
# orbit centre (clear), bit 1 switches it on.
CURSOR_ZOOM_ON = op("CursorSetting", bytes([3]))
PICK_CENTRE_ON = op("CursorSetting", bytes([2]))
HOST_RAYS_ON = op("RaysAndDistance", bytes([3]))
# Decisions taken from the back of the input: the host's ray callback
# answers with the plane z = 0 (answer 1), and drivers keep asking for time
# events (action 1); the touch seeds end with the same padding. The front of
# the input never reaches them: the seed
# ends with end-of-data operations (switch byte 1, budget 1, op 1 reads a
# drag at the bytes that follow).
RAY_HITS = bytes([1]) * 40


def tick(seconds=0.02):
    return op("Clock", bytes([min(255, round(seconds * 512))]))


def time_event():
    return op("TimeEvent", bytes([0]))


def transition(then, seconds=1.0, flags=0, dx=2.0, dy=0.5):
    # The host flies the view (switch byte 0x5A, its call-back budget, the
    # duration, flags: bits 0-4 a turn, 32 the other projection, 64 no focal
    # distance, 128 View all; the shift), then the step's own operation
    # `then` (an op() without its switch byte).
    return (bytes([0x5A, 0]) + plain(seconds, 2.0) + bytes([flags]) + plain(dx, 5.0)
            + plain(dy, 5.0) + then[1:])


def header(tool_paradigm):
    return bytes(KEYS) + bytes([tool_paradigm])


def drag(points, m=0, button=1):
    out = mouse_down(m, button, *points[0])
    for p in points[1:]:
        out += tick() + mouse_drag(m, *p)
    return out


SEEDS = {
    # Examine: a fast drag, release, and the spin's time events.
    "examine-spin": header(2) + drag([(0.5, 0.5), (0.55, 0.5), (0.62, 0.52), (0.7, 0.55)])
    + mouse_up(0, 1, 0.7, 0.55) + (tick() + time_event()) * 6
    + op("Animation", bytes([0])),
    # Walk: keys held with auto-repeat and time events, a modifier change.
    "walk-keys": header(3) + key("KeyDown", 0, 0) + (tick() + time_event()) * 3
    + key("KeyDrag", 1, 0) + tick() + time_event() + key("KeyUp", 1, 0)
    + key("KeyDown", 2, 2) + tick() + key("KeyUp", 2, 2),
    # Fly and swivel drags, switching the modifier in the middle.
    "fly-drag": header(4) + drag([(0.5, 0.5), (0.6, 0.6), (0.4, 0.7)])
    + mouse_drag(2, 0.45, 0.7) + tick() + mouse_drag(2, 0.5, 0.75) + mouse_up(2, 1, 0.5, 0.75),
    "swivel-drag": header(1) + drag([(0.2, 0.2), (0.3, 0.25), (0.35, 0.4)], button=2)
    + mouse_up(0, 2, 0.35, 0.4),
    # Zoom box: press, drag a region, release.
    "zoombox": header(12) + drag([(0.3, 0.3), (0.5, 0.45), (0.6, 0.6)])
    + mouse_up(0, 1, 0.6, 0.6),
    # Wheel steps in walk, examine and turntable, then the harness's wheel.
    "wheel": header(2) + wheel(0, 1.0) + wheel(1, -2.0) + op("SetTool", bytes([3]))
    + wheel(0, 1.0) + op("SetTool", bytes([5])) + wheel(0, -1.0) + wheel(0, 1.0, value=1),
    # Hostile values in the middle of a gesture.
    "hostile": header(2) + mouse_down(0, 1, 0.5, 0.5)
    + op("MouseDrag", mod(0) + NAN + coord(0.5) + time())
    + op("MouseDrag", mod(0) + coord(0.6) + coord(0.5) + POS_INF)
    + op("WheelDrag", mod(0) + coord(0.5) + coord(0.5) + bytes([0]) + NAN + time())
    + op("Motion", bytes([0]) + NAN) + mouse_up(0, 1, 0.6, 0.5),
    # Zoom to the cursor: wheel steps off the view's centre, then the mouse
    # dolly (modifier 1, button 1, in examine) dragged up and down, first
    # against the scene box, then against the host's rays.
    "cursor-zoom": header(2) + CURSOR_ZOOM_ON + wheel(0, 0.5, x=0.6, y=0.4)
    + wheel(0, -1.0, x=0.3, y=0.7) + drag([(0.55, 0.45), (0.55, 0.6), (0.5, 0.3)], m=1)
    + mouse_up(1, 1, 0.5, 0.3) + HOST_RAYS_ON + wheel(1, 0.4, x=0.45, y=0.55)
    + op("RaysAndDistance", bytes([0]) + plain(0.5, 0.5)) + wheel(0, 3.0, x=0.5, y=0.5)
    + op("HostPick", bytes([1]) + coord(0.4) + coord(0.6)) + RAY_HITS,
    # Orbit about a picked point: examine, orbit world and turntable drags
    # with a spin, a centre the host sets and clears, a hostile one.
    "orbit-centre": header(2) + PICK_CENTRE_ON
    + drag([(0.55, 0.45), (0.6, 0.45), (0.66, 0.47)]) + mouse_up(0, 1, 0.7, 0.48)
    + (tick() + time_event()) * 3 + op("SetTool", bytes([11]))
    + drag([(0.5, 0.5), (0.5, 0.3)]) + mouse_up(0, 1, 0.5, 0.3) + op("SetTool", bytes([5]))
    + op("OrbitCentre", bytes([200]) + plain(0.5, 2.0) * 3) + key("KeyDown", 0, 2)
    + tick() + time_event() + key("KeyUp", 0, 2)
    + op("OrbitCentre", bytes([200]) + NAN + plain(0, 2.0) * 2)
    + op("OrbitCentre", bytes([0])) + wheel(0, 0.3) + RAY_HITS,
    # Touch in examine: one finger orbits and flicks (the spin's time
    # events), two fingers pinch, a third starts the harness's driver, one
    # lifts, a mouse press takes over, a repeated and an unknown id, a
    # cancel.
    "touch-examine": header(2)
    + fingers([("TouchDown", 1, 0.5, 0.5), ("TouchMove", 1, 0.55, 0.52),
               ("TouchMove", 1, 0.65, 0.55), ("TouchUp", 1, 0.7, 0.56)])
    + (tick() + time_event()) * 3
    + fingers([("TouchDown", 1, 0.4, 0.5), ("TouchDown", 2, 0.6, 0.5),
               ("TouchMove", 2, 0.7, 0.55), ("TouchMove", 1, 0.35, 0.45),
               ("TouchDown", 3, 0.5, 0.7), ("TouchMove", 3, 0.5, 0.75),
               ("TouchUp", 3, 0.5, 0.75), ("TouchMove", 1, 0.3, 0.4),
               ("TouchDown", 1, 0.9, 0.9), ("TouchMove", 7, 0.1, 0.1),
               ("TouchUp", 2, 0.72, 0.56)])
    + mouse_down(0, 1, 0.5, 0.5) + fingers([("TouchMove", 1, 0.4, 0.4)])
    + mouse_drag(0, 0.55, 0.5) + fingers([("TouchDown", 4, 0.6, 0.6)])
    + touch("TouchCancel", 0) + mouse_up(0, 1, 0.55, 0.5) + bytes([1]) * 120,
    # Touch in walk and orthographic pan: held one-finger drags with time
    # events, a pinch, hostile positions, a cancel during the pinch.
    "touch-walk-pan": header(3)
    + fingers([("TouchDown", 5, 0.5, 0.5), ("TouchMove", 5, 0.5, 0.6)])
    + (tick() + time_event()) * 2 + fingers([("TouchUp", 5, 0.5, 0.6)])
    + op("Correction", bytes([12])) + op("SetTool", bytes([8]))
    + fingers([("TouchDown", 0, 0.3, 0.3), ("TouchDown", 11, 0.7, 0.7),
               ("TouchMove", 11, 0.8, 0.6), ("TouchMove", 0, 0.5, 0.5)])
    + bytes([0xB0, 0, TOUCH_OPS["TouchMove"]]) + mod(0) + bytes([0]) + COORD_NAN + coord(0.5)
    + time()
    + bytes([0xB0, 0, TOUCH_OPS["TouchUp"]]) + mod(0) + bytes([11]) + COORD_NAN + COORD_NAN
    + time()
    + fingers([("TouchDown", 3, 0.6, 0.4), ("TouchMove", 3, 0.2, 0.8)])
    + touch("TouchCancel", 0) + bytes([1]) * 120,
    # Transitions: a pan with a turn and its time events, a retarget to an
    # orthographic view without a focal distance, a press that interrupts,
    # View all, and a duration that is refused.
    "transitions": header(2) + transition(tick(0.1), 1.0, 5) + time_event()
    + (tick(0.2) + time_event()) * 2 + transition(tick(0.1), 0.5, 32 | 64 | 3, -1.0, 1.0)
    + (tick(0.1) + time_event()) * 3 + transition(mouse_down(0, 1, 0.5, 0.5), 1.0, 9)
    + mouse_up(0, 1, 0.5, 0.5) + transition(tick(0.1), 0.6, 128) + (tick(0.2) + time_event()) * 4
    + transition(tick(0.1), -1.0, 2) + time_event(),
    # The harness's own drivers, the engine's corrections and a new box.
    "harness-drivers": header(8) + mouse_down(0, 3, 0.5, 0.5) + tick() + mouse_drag(0, 0.6, 0.5)
    + mouse_up(0, 3, 0.6, 0.5) + tick() + time_event() + key("KeyDown", 0, 210)
    + tick() + time_event() + key("KeyUp", 0, 210) + op("Correction", bytes([0]))
    + op("Correction", bytes([3])) + op("Box", bytes([0]) + plain(-5, 10) * 3 + plain(5, 10) * 3),
}


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "events")
    os.makedirs(out_dir, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out_dir, name + ".bin"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
