#!/usr/bin/env python3
"""Writes the seed inputs of the API fuzzer into corpus/api/.

Each seed is a short session encoded the way api_fuzzer.cpp decodes its
input: per call a call-back budget byte, the operation byte and its
arguments, from the front; the callbacks' and hooks' decisions from the
back (the first decision is the last byte). Keep the encoders below in step
with the decoder when it changes.
"""
import os
import struct

OPS = {
    "motion": 0, "orbit": 2, "Align": 3, "StraightenAngle": 4, "correction": 5,
    "SetTool": 6, "SetViewPoint": 7, "SetViewPointLast": 9, "BeginEditing": 10,
    "EndEditing": 11, "Add": 12, "Remove": 13, "hooks": 14, "setting": 15, "box": 17,
    "SetLighting": 18, "Require": 19, "query": 20, "SetViewPointView": 23,
}

# Indexes into kMotions.
MOTIONS = {
    "DollyLocal": 0, "DollyLocalDist": 1, "PanUpLocal": 4, "RotateLocalAngle": 13,
    "TiltWorldAngle": 19, "RollLocalAngle": 21, "OrbitUpLocalAngle": 23,
    "OrbitRightLocalAngle": 27, "OrbitRightWorldAngle": 29, "SetTiltWorld": 30,
    "SetRollWorld": 31, "Straighten": 32,
}

CORRECTIONS = {"ViewAll": 0, "RemoveRoll": 1, "RemoveTilt": 2, "ResetViewPoint": 4,
               "ChangeProjectionOrtho": 5 | 0x40, "ChangeProjectionPersp": 5,
               "AdjustClipPlanes": 6, "Straighten": 7}

NAN = bytes([32, 0])
POS_INF = bytes([32, 1])
NEG_INF = bytes([32, 2])
ZERO = bytes([32, 6])


def num(value, scale):
    # AnyDouble(scale), plausible form: Double's kind 8, then
    # int16 = value / scale * 16384.
    q = max(-32768, min(32767, round(value / scale * 16384)))
    return bytes([32, 8]) + struct.pack("<h", q)


def raw(value):
    # AnyDouble through RawDouble: the double's own bits.
    return bytes([0]) + struct.pack("<d", value)


def anyint(v):
    # AnyInt below 160: U16 - 1000.
    return bytes([0]) + struct.pack("<H", v + 1000)


def op(name, args=b"", budget=0):
    return bytes([budget, OPS[name]]) + args


def motion(name, value, budget=0):
    return op("motion", bytes([MOTIONS[name]]) + value, budget)


def correction(name, budget=0):
    return op("correction", bytes([CORRECTIONS[name]]), budget)


def viewpoint(camera=None, focal=None, tool=None, lighting=None, up=None):
    # AnyViewPoint field by field: a route byte of 40 or more, the U16 of
    # the parts to set, then each part's values in part order.
    what = 0
    body = b""
    if camera is not None:
        what |= 0x001
        body += camera
    if up is not None:
        what |= 0x004
        body += up
    if focal is not None:
        what |= 0x008
        body += focal
    if tool is not None:
        what |= 0x040
        body += anyint(tool)
    if lighting is not None:
        what |= 0x100
        body += anyint(lighting)
    return bytes([200]) + struct.pack("<H", what) + body


def camera_position(x, y, z):
    # AnyCamera with bit 2 only: the position.
    return bytes([2]) + x + y + z


def record(data):
    # AnyViewPoint through a binary record of the given bytes.
    return bytes([0, len(data)]) + data


def seed(front, decisions=b""):
    return front + bytes(reversed(decisions))


SEEDS = {
    # Host cycles: nested, changed in place, one close too many.
    "cycles.bin": seed(
        op("BeginEditing", bytes([1]))
        + motion("OrbitRightLocalAngle", num(0.3, 0.5))
        + op("BeginEditing", bytes([2]) + num(2.0, 3.0))
        + op("EndEditing", anyint(0))
        + motion("DollyLocalDist", num(0.2, 0.5))
        + op("EndEditing", anyint(5))
        + op("EndEditing", anyint(0))
        + motion("RotateLocalAngle", num(0.1, 0.5))),
    # Callbacks that remove themselves, add others, call motions, open a
    # cycle they leave open and close one they never opened.
    "callbacks.bin": seed(
        op("Add", bytes([1 + 4 * 1]))
        + op("Add", bytes([2 + 4 * 2]))
        + op("Add", bytes([0 + 4 * 3]))
        + motion("OrbitRightLocalAngle", num(0.2, 0.5), budget=5)
        + motion("PanUpLocal", num(0.1, 0.5), budget=5)
        + motion("RollLocalAngle", num(0.1, 0.5), budget=5)
        + op("EndEditing", anyint(0), budget=3)
        + op("Remove", bytes([1 + 4 * 1])),
        # action % 13: 0 remove self, 2 add, 3 motion, 4 open, 5 close,
        # 1 remove another; each followed by its argument byte.
        bytes([13 * 5 + 0, 0, 13 * 5 + 2, 7, 13 * 5 + 3, 4, 13 * 5 + 4, 0, 13 * 5 + 5, 0,
               13 * 5 + 1, 1, 13 * 5 + 9, 0, 13 * 5 + 6, 0])),
    # Motions with values that are not finite, at depth 0 and in a cycle.
    "hostile.bin": seed(
        motion("DollyLocal", NAN)
        + motion("OrbitUpLocalAngle", POS_INF)
        + motion("SetTiltWorld", NEG_INF)
        + motion("TiltWorldAngle", NAN)
        + op("orbit", bytes([2]) + NAN + ZERO + num(1.0, 0.5) + num(0.3, 0.5))
        + op("Align", POS_INF + ZERO + ZERO + ZERO + num(1.0, 1.0) + ZERO + bytes([1]))
        + op("StraightenAngle", NAN)
        + op("BeginEditing", bytes([0]))
        + motion("RotateLocalAngle", NEG_INF)
        + op("EndEditing", anyint(0))
        + op("query", bytes([1]) + ZERO + ZERO + NAN + ZERO + ZERO + ZERO + num(1.0, 1.0)
             + ZERO + num(10.0, 20.0))),
    # Viewpoints poisoned with values that are not finite, then motions and
    # ViewAll.
    "poisoned.bin": seed(
        op("SetViewPoint", viewpoint(focal=POS_INF, tool=602))
        + motion("OrbitRightLocalAngle", num(0.3, 0.5))
        + op("SetViewPoint", viewpoint(camera=camera_position(POS_INF, ZERO, NAN)))
        + motion("OrbitUpLocalAngle", num(0.2, 0.5))
        + correction("ViewAll")
        + motion("DollyLocal", num(0.5, 0.5))
        + op("hooks", bytes([1]))
        + motion("OrbitRightWorldAngle", num(0.2, 0.5))
        + op("Require", bytes([3])),
        bytes([1, 0, 7, 7])),
    # Hooks on and off, with settings, boxes and queries.
    "hooks.bin": seed(
        op("hooks", bytes([0]))
        + op("hooks", bytes([2]))
        + op("hooks", bytes([3]))
        + motion("DollyLocalDist", num(0.2, 0.5))
        + op("setting", bytes([0x30]))  # SetAutoClipping(0)
        + op("box", bytes([100]) + bytes([8, 0, 0]) * 3 + bytes([8, 0, 40]) + bytes([1]))
        + correction("ViewAll")
        + op("query", bytes([2]) + num(0.5, 0.5) + num(0.5, 0.5))
        + op("hooks", bytes([0]))
        + correction("ChangeProjectionOrtho")
        + op("SetViewPointLast"),
        bytes([10, 3, 200, 5, 0, 0, 130, 64])),
    # Tools, lighting and render styles without keywords, a record with an
    # avatar holding a zero byte, and undoing.
    "records.bin": seed(
        op("SetTool", anyint(606))
        + op("SetViewPoint", viewpoint(tool=509, lighting=7))
        + op("SetLighting", bytes([1]) + anyint(-3))
        + op("SetViewPoint", record(struct.pack("<I", 0x002)
                                    + struct.pack("<dddd", 0.3, 1.8, 1.8, 0.15)
                                    + struct.pack("<I", 3) + b"a\x00b"
                                    + struct.pack("<I", 0)
                                    + struct.pack("<ddd", 0.0, 3.0, 1.0)
                                    + bytes([1, 0, 0])
                                    + struct.pack("<dd", 9.8, 50.0) + bytes([0])))
        + op("SetViewPointLast")
        + op("SetViewPointView")),
}


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "api")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
