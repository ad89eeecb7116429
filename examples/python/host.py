#!/usr/bin/env python3
"""The smallest complete host of B_KORDUN in Python, with ctypes.

It loads the library, finds its exports by name, plays a simple demon that
holds the door at one half-width for the whole run (0, closed, unless told
otherwise), prints the run's figures and then makes the one more call in
which the library shows its own report.

    python3 host.py LIBRARY [DOOR] [--no-report]
    python3 host.py "$(pkg-config --variable=library B_KORDUN)"

With the door closed it prints -16 and 35.0236892700195, the figures of the
library's report. On Windows, B_KORDUN.dll is 32-bit and stdcall: a 32-bit
Python loads it with ctypes.WinDLL, which this host picks there.
"""
import ctypes
import sys


class Atom(ctypes.Structure):
    _pack_ = 1
    _fields_ = [("X", ctypes.c_float), ("Y", ctypes.c_float),
                ("VX", ctypes.c_float), ("VY", ctypes.c_float)]


class StatusBlock(ctypes.Structure):
    """The status block as the library lays it out: packed, little-endian."""
    _pack_ = 1
    _fields_ = [
        ("StepsLeft", ctypes.c_int32),         # 1000 after M_BEGIN, 0 once over
        ("LeftAtoms", ctypes.c_int32),         # atoms at X <= 100
        ("RightAtoms", ctypes.c_int32),        # atoms at X > 100
        ("LeftTemperature", ctypes.c_float),   # mean of |VX| + |VY|, left
        ("RightTemperature", ctypes.c_float),  # the same, right (0 when empty)
        ("Atoms", Atom * 1000),
    ]


assert ctypes.sizeof(StatusBlock) == 16020


def main(argv):
    if len(argv) < 2:
        print("usage: host.py LIBRARY [DOOR] [--no-report]", file=sys.stderr)
        return 2
    text = argv[2] if len(argv) > 2 else "0"
    door = int(text) if text.isdigit() else -1
    if not 0 <= door <= 255:
        print(f"host.py: the door's half-width is 0..255, not {text}", file=sys.stderr)
        return 2
    report = not (len(argv) > 3 and argv[3] == "--no-report")

    loader = ctypes.WinDLL if sys.platform == "win32" else ctypes.CDLL
    try:
        library = loader(argv[1])
        begin, step = library.M_BEGIN, library.M_RAB
    except (OSError, AttributeError) as error:
        print(f"host.py: cannot use {argv[1]}: {error}", file=sys.stderr)
        return 3
    begin.argtypes = [ctypes.POINTER(ctypes.POINTER(StatusBlock))]
    begin.restype = None
    step.argtypes = [ctypes.c_uint8]
    step.restype = None

    pointer = ctypes.POINTER(StatusBlock)()
    begin(ctypes.byref(pointer))
    if not pointer:
        print("host.py: the library gave no status block", file=sys.stderr)
        return 3
    block = pointer.contents  # read in place: the library writes it on every call
    # The demon: one door for every call of the run.
    while block.StepsLeft > 0:
        step(door)

    # The figures as the library's report gives them: right minus left, and
    # the temperatures' difference times 1000 (ctypes widens the singles).
    difference = abs(block.RightTemperature - block.LeftTemperature) * 1000.0
    print(f"door {door}: left {block.LeftAtoms} atoms, right {block.RightAtoms} atoms")
    print(f"atom difference (right - left): {block.RightAtoms - block.LeftAtoms}")
    print("temperature difference x 1000: %.15g" % difference)
    # Before the report: its windows are modal and would hide what is not out.
    sys.stdout.flush()
    if report:
        step(0)  # the run is over: the library shows its report
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
