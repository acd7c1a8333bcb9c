#!/usr/bin/env python3
"""Builds the game's font file font_1.dat from an 8 x 16 Linux console font.

The game draws every text byte by byte through a table of 256 glyphs of 16 row
bytes (bit 7 = leftmost pixel), laid out in the Windows-1251 code page. This
reads a PSF1 or PSF2 console font (optionally gzip-compressed) that carries a
Unicode table, looks up the code point of each Windows-1251 byte and writes the
matching glyph; bytes the font has no glyph for, control bytes and the byte
undefined in Windows-1251 stay blank.

    tools/make_font.py [FONT.psf.gz] [OUT]

The defaults make data/font_1.dat from Terminus 16 (SIL Open Font Licence 1.1,
see data/FONT-LICENSE.txt) as Debian's console-setup-linux ships it.
"""

import gzip
import os
import struct
import sys

DEFAULT_SOURCE = "/usr/share/consolefonts/Uni2-Terminus16.psf.gz"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "font_1.dat")

GLYPH_COUNT = 256
GLYPH_ROWS = 16

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_MODESEQ = 0x04
PSF1_SEPARATOR = 0xFFFF
PSF1_STARTSEQ = 0xFFFE

PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01
PSF2_SEPARATOR = 0xFF
PSF2_STARTSEQ = 0xFE


class FontError(Exception):
    pass


def read_font_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def parse_psf1(data):
    mode, charsize = data[2], data[3]
    count = 512 if mode & PSF1_MODE512 else 256
    start = 4
    glyphs = [data[start + i * charsize:start + (i + 1) * charsize] for i in range(count)]
    if not mode & (PSF1_MODEHASTAB | PSF1_MODESEQ):
        raise FontError("PSF1 font has no Unicode table")
    pos = start + count * charsize
    mapping = {}
    for index in range(count):
        in_sequence = False
        while True:
            if pos + 2 > len(data):
                raise FontError("PSF1 Unicode table ends early")
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == PSF1_SEPARATOR:
                break
            if value == PSF1_STARTSEQ:
                in_sequence = True  # combining sequences are of no use for single bytes
                continue
            if not in_sequence:
                mapping.setdefault(value, index)
    return glyphs, charsize, 8, mapping


def parse_psf2(data):
    (_version, header_size, flags, count, charsize, height, width) = struct.unpack_from("<7I", data, 4)
    glyphs = [data[header_size + i * charsize:header_size + (i + 1) * charsize] for i in range(count)]
    if not flags & PSF2_HAS_UNICODE_TABLE:
        raise FontError("PSF2 font has no Unicode table")
    if charsize != height * ((width + 7) // 8):
        raise FontError("PSF2 glyph size does not match its width and height")
    pos = header_size + count * charsize
    mapping = {}
    for index in range(count):
        end = data.index(bytes([PSF2_SEPARATOR]), pos)
        entry = data[pos:end]
        pos = end + 1
        singles = entry.split(bytes([PSF2_STARTSEQ]))[0]  # sequences follow the single code points
        for ch in singles.decode("utf-8"):
            mapping.setdefault(ord(ch), index)
    return glyphs, height, width, mapping


def parse_psf(data):
    if data[:2] == PSF1_MAGIC:
        return parse_psf1(data)
    if data[:4] == PSF2_MAGIC:
        return parse_psf2(data)
    raise FontError("not a PSF font")


def cp1251_code_point(byte):
    """The code point of a Windows-1251 byte, or None for control and undefined bytes."""
    try:
        ch = bytes([byte]).decode("cp1251")
    except UnicodeDecodeError:
        return None
    cp = ord(ch)
    if cp < 0x20 or 0x7F <= cp < 0xA0:
        return None
    return cp


def build_table(glyphs, height, width, mapping):
    if width != 8 or height != GLYPH_ROWS:
        raise FontError("need an 8 x 16 font, got %d x %d" % (width, height))
    table = bytearray(GLYPH_COUNT * GLYPH_ROWS)
    missing = []
    for byte in range(GLYPH_COUNT):
        cp = cp1251_code_point(byte)
        if cp is None:
            continue
        index = mapping.get(cp)
        if index is None:
            missing.append(byte)
            continue
        table[byte * GLYPH_ROWS:(byte + 1) * GLYPH_ROWS] = glyphs[index][:GLYPH_ROWS]
    return bytes(table), missing


def check_required(missing):
    """The game's texts are ASCII and Russian: those glyphs must all be there."""
    required = set(range(0x20, 0x7F)) | set(range(0xC0, 0x100)) | {0xA8, 0xB8}
    absent = sorted(required & set(missing))
    if absent:
        raise FontError("font lacks required characters: " + " ".join("0x%02X" % b for b in absent))


def main(argv):
    if len(argv) > 3 or (len(argv) > 1 and argv[1] in ("-h", "--help")):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    output = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT
    try:
        glyphs, height, width, mapping = parse_psf(read_font_bytes(source))
        table, missing = build_table(glyphs, height, width, mapping)
        check_required(missing)
    except (OSError, FontError, ValueError, struct.error) as e:
        print("make_font: %s: %s" % (source, e), file=sys.stderr)
        return 1
    with open(output, "wb") as f:
        f.write(table)
    if missing:
        print("make_font: left blank (not in the font): " + " ".join("0x%02X" % b for b in missing),
              file=sys.stderr)
    print("make_font: wrote %d bytes to %s" % (len(table), os.path.normpath(output)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
