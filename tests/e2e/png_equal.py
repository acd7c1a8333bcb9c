#!/usr/bin/env python3
"""Whether a PNG the game wrote shows what the screen shows.

    png_equal.py SHOT.png SCREEN.xwd X Y   the PNG equals the dump's 640 x 480 from (X, Y)

8-bit RGB PNGs only (what the game writes); colours compared with screen.py's tolerance.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen  # noqa: E402


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                raise SystemExit(f"{path}: not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def main():
    shot, dump_path, x0, y0 = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    width, height, rows = read_png(shot)
    if (width, height) != (640, 480):
        raise SystemExit(f"{shot}: {width} x {height}, not 640 x 480")
    dump = screen.Dump(dump_path)
    bad = 0
    for y in range(0, 480):
        for x in range(0, 640):
            r, g, b = rows[y][x * 3:x * 3 + 3]
            sr, sg, sb = dump.rgb(x0 + x, y0 + y)
            if max(abs(r - sr), abs(g - sg), abs(b - sb)) > screen.TOLERANCE:
                bad += 1
    if bad:
        raise SystemExit(f"{bad} pixels of {shot} differ from the screen")


if __name__ == "__main__":
    main()
