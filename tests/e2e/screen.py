#!/usr/bin/env python3
"""Reads an X window dump (xwd -root) and checks its pixels against the game's colours.

    screen.py expect FILE X,Y=RGB565 ...   each pixel shows that colour (exit 1 if not)
    screen.py count FILE X0 Y0 X1 Y1 RGB565   how many pixels of the box show the colour
    screen.py black FILE                    every pixel is black (exit 1 if not)
    screen.py png FILE OUT.png              the dump as a PNG, to look at
    screen.py same FILE OTHER               both show the same pixels, exactly (exit 1 if not)

The game's frame is RGB565; the display shows it with 8 bits a channel, each channel
widened by whatever the renderer does (bit copying or scaling), so colours are
compared with a tolerance of a few steps.
"""

import struct
import sys
import zlib

TOLERANCE = 12


class Dump:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        (header_size, version, _format, _depth, width, height, _xoff, byte_order, _unit, _bit_order, _pad,
         bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries,
         ncolors) = fields[:20]
        if version != 7 or bits_per_pixel not in (24, 32):
            raise SystemExit(f"unsupported dump: version {version}, {bits_per_pixel} bits per pixel")
        self.width, self.height = width, height
        self.bytes_per_line = bytes_per_line
        self.bytes_per_pixel = bits_per_pixel // 8
        self.little = byte_order == 0
        self.masks = (red_mask, green_mask, blue_mask)
        self.pixels = data[header_size + 12 * ncolors:]

    def rgb(self, x, y):
        at = y * self.bytes_per_line + x * self.bytes_per_pixel
        raw = self.pixels[at:at + self.bytes_per_pixel]
        value = int.from_bytes(raw, "little" if self.little else "big")
        out = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            out.append((value & mask) >> shift)
        return tuple(out)


def expand565(colour):
    r, g, b = colour >> 11, (colour >> 5) & 63, colour & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def near(rgb, colour):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(rgb, expand565(colour)))


def main(argv):
    command, dump = argv[1], Dump(argv[2])
    if command == "expect":
        failed = 0
        for item in argv[3:]:
            point, colour = item.split("=")
            x, y = (int(v) for v in point.split(","))
            colour = int(colour, 0)
            rgb = dump.rgb(x, y)
            if not near(rgb, colour):
                print(f"pixel {x},{y} is {rgb}, expected about {expand565(colour)} (0x{colour:04X})")
                failed = 1
        return failed
    if command == "count":
        x0, y0, x1, y1 = (int(v) for v in argv[3:7])
        colour = int(argv[7], 0)
        print(sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if near(dump.rgb(x, y), colour)))
        return 0
    if command == "black":
        for y in range(dump.height):
            for x in range(dump.width):
                if dump.rgb(x, y) != (0, 0, 0):
                    print(f"pixel {x},{y} is {dump.rgb(x, y)}")
                    return 1
        return 0
    if command == "same":
        # Pixels, not bytes: the dump's header differs from one X client to the next.
        other = Dump(argv[3])
        if (dump.width, dump.height) != (other.width, other.height):
            print(f"{dump.width}x{dump.height} against {other.width}x{other.height}")
            return 1
        for y in range(dump.height):
            for x in range(dump.width):
                if dump.rgb(x, y) != other.rgb(x, y):
                    print(f"pixel {x},{y} is {dump.rgb(x, y)} against {other.rgb(x, y)}")
                    return 1
        return 0
    if command == "png":
        rows = b"".join(b"\0" + bytes(c for x in range(dump.width) for c in dump.rgb(x, y))
                        for y in range(dump.height))
        chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(argv[3], "wb") as f:
            header = struct.pack(">IIBBBBB", dump.width, dump.height, 8, 2, 0, 0, 0)
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                    chunk(b"IEND", b""))
        return 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
