#!/usr/bin/env python3
"""Counts the distinct view positions a walking player sees on the real display.

    view_positions.py SECONDS X COLOUR KEY

Holds KEY down (xdotool), and from a tenth of a second later reads the display's
column X as fast as the X server answers, for SECONDS; then releases KEY. Prints how
many distinct rows the first pixel of COLOUR (RGB565, e.g. 0x0C10, a wall) was seen
at, and how many reads were made. While the player walks straight on, each row is
one position of the view. The key is pressed only once the display is open: starting
Python can take longer than the walk.
"""

import ctypes
import ctypes.util
import subprocess
import sys
import time

TOLERANCE = 12


def expand565(colour):
    r, g, b = colour >> 11, (colour >> 5) & 63, colour & 31
    return (r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2)


def main():
    seconds, column, colour, key = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3], 0), sys.argv[4]
    want = expand565(colour)
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no display")
    root = x11.XDefaultRootWindow(display)
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    rows, reads = set(), 0
    subprocess.run(["xdotool", "keydown", key], check=True)
    time.sleep(0.1)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image = x11.XGetImage(display, root, column, 0, 1, 480, all_planes, z_pixmap)
        if not image:
            continue
        reads += 1
        # XImage: the pixels' address at byte 16, bytes per line at 44, bits per pixel at 48.
        data = ctypes.c_void_p.from_address(image + 16).value
        pitch = ctypes.c_int.from_address(image + 44).value
        if ctypes.c_int.from_address(image + 48).value == 32:
            column_bytes = ctypes.string_at(data, pitch * 480)
            for y in range(480):
                p = int.from_bytes(column_bytes[y * pitch:y * pitch + 4], "little")
                got = ((p >> 16) & 255, (p >> 8) & 255, p & 255)
                if all(abs(a - b) <= TOLERANCE for a, b in zip(got, want)):
                    rows.add(y)
                    break
        x11.XDestroyImage(image)
    subprocess.run(["xdotool", "keyup", key], check=True)
    print(len(rows), reads)


if __name__ == "__main__":
    main()
