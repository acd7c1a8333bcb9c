#!/usr/bin/env python3
"""Reads what the game played into SDL's disk audio driver: raw 16-bit stereo frames.

  sound.py first FILE START_BYTE LIMIT_BYTE   the byte where sound first appears at or
                                              after START (exit 1 when none before LIMIT)
  sound.py silent FILE START_BYTE END_BYTE    exit 1 when anything sounds in between
"""
import struct
import sys

THRESHOLD = 300  # well above nothing, well below any effect's start


def frames(path, start, end):
    with open(path, "rb") as f:
        start -= start % 4
        f.seek(start)
        data = f.read(max(0, end - start))
    data = data[: len(data) - len(data) % 4]
    values = struct.unpack(f"<{len(data) // 2}h", data)
    for i in range(0, len(values), 2):
        yield start + 2 * i, max(abs(values[i]), abs(values[i + 1]))


def main():
    what, path, start, end = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    loud = next((pos for pos, peak in frames(path, start, end) if peak > THRESHOLD), None)
    if what == "first":
        if loud is None:
            print(f"no sound between bytes {start} and {end}")
            return 1
        print(loud)
        return 0
    if loud is not None:
        print(f"sound at byte {loud}, between bytes {start} and {end}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
