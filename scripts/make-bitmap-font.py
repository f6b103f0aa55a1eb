#!/usr/bin/env python3
"""Regenerates toolkit/src/ofBitmapFontGlyphs.inc from the X11 misc-fixed 8x13 font.

The font ships in Debian's xfonts-base package as a gzipped PCF file; it is public domain,
so its glyphs can be baked into the toolkit and the program needs no font files at runtime.

Usage: scripts/make-bitmap-font.py [FONT.pcf.gz] [-o OUTPUT]
"""

import argparse
import gzip
import os
import struct
import sys
import unicodedata

FONT_DIR = "/usr/share/fonts/X11/misc"
# The ISO8859-1 build is Latin-1 by definition; the plain one is Unicode, whose first 256
# code points are the same characters.
FONT_CANDIDATES = ["8x13-ISO8859-1.pcf.gz", "8x13.pcf.gz"]

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "toolkit", "src", "ofBitmapFontGlyphs.inc")

CELL_WIDTH = 8
CELL_ROWS = 14
BASELINE_ROW = 11  # rows 0..10 lie above the baseline, 11..13 on and below it

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5

PCF_FORMAT_MASK = 0xFFFFFF00
PCF_DEFAULT_FORMAT = 0x00000000
PCF_COMPRESSED_METRICS = 0x00000100
PCF_GLYPH_PAD_MASK = 3 << 0
PCF_BYTE_MASK = 1 << 2  # set: most significant byte first
PCF_BIT_MASK = 1 << 3  # set: most significant bit first
PCF_SCAN_UNIT_MASK = 3 << 4

NO_GLYPH = 0xFFFF


class FontError(Exception):
    pass


def reverse_bits(b):
    b = ((b & 0xF0) >> 4) | ((b & 0x0F) << 4)
    b = ((b & 0xCC) >> 2) | ((b & 0x33) << 2)
    b = ((b & 0xAA) >> 1) | ((b & 0x55) << 1)
    return b


REVERSED_BITS = bytes(reverse_bits(b) for b in range(256))


class Table:
    """One PCF table. Its first word (the format) is always little-endian; everything after
    it uses the byte order that format names."""

    def __init__(self, data, offset, size):
        if offset + size > len(data) or size < 4:
            raise FontError("table at offset %d runs past the end of the file" % offset)
        self.data = data[offset:offset + size]
        (self.format,) = struct.unpack_from("<I", self.data, 0)
        self.endian = ">" if self.format & PCF_BYTE_MASK else "<"
        self.pos = 4

    def read(self, fmt):
        fmt = self.endian + fmt
        if self.pos + struct.calcsize(fmt) > len(self.data):
            raise FontError("table is truncated")
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return values

    def bytes(self, n):
        if self.pos + n > len(self.data):
            raise FontError("table is truncated")
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out


def read_toc(data):
    if data[:4] != b"\x01fcp":
        raise FontError("not a PCF file")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = (fmt, size, offset)
    return tables


def open_table(data, toc, kind, name):
    if kind not in toc:
        raise FontError("font has no %s table" % name)
    fmt, size, offset = toc[kind]
    table = Table(data, offset, size)
    if table.format != fmt:
        raise FontError("%s table format disagrees with the table of contents" % name)
    return table


def read_metrics(table):
    base = table.format & PCF_FORMAT_MASK
    metrics = []
    if base == PCF_COMPRESSED_METRICS:
        (count,) = table.read("H")
        for _ in range(count):
            lsb, rsb, width, ascent, descent = (v - 0x80 for v in table.read("5B"))
            metrics.append((lsb, rsb, width, ascent, descent))
    elif base == PCF_DEFAULT_FORMAT:
        (count,) = table.read("I")
        for _ in range(count):
            lsb, rsb, width, ascent, descent, _attrs = table.read("5hH")
            metrics.append((lsb, rsb, width, ascent, descent))
    else:
        raise FontError("unknown metrics format 0x%x" % table.format)
    return metrics


def read_bitmaps(table, metrics):
    """Returns, per glyph, (w, rows): its rows as ints whose bit w-1 is the leftmost pixel,
    w being the padded row width in bits; or [] for a glyph with no pixels."""
    if table.format & PCF_FORMAT_MASK != PCF_DEFAULT_FORMAT:
        raise FontError("unknown bitmaps format 0x%x" % table.format)
    (count,) = table.read("I")
    if count != len(metrics):
        raise FontError("font has %d bitmaps but %d metrics" % (count, len(metrics)))
    offsets = table.read("%dI" % count)
    sizes = table.read("4I")

    pad_index = table.format & PCF_GLYPH_PAD_MASK
    pad = 1 << pad_index
    scan_unit = 1 << ((table.format & PCF_SCAN_UNIT_MASK) >> 4)
    msb_bits = bool(table.format & PCF_BIT_MASK)
    msb_bytes = bool(table.format & PCF_BYTE_MASK)
    blob = table.bytes(sizes[pad_index])

    # Bring the bits into the order the rest of this script expects: leftmost pixel in the
    # top bit of the first byte. Bytes only move when the byte order differs from the bit
    # order, and then only within a scan unit; the swap runs over the whole block at once.
    if not msb_bits:
        blob = blob.translate(REVERSED_BITS)
    if msb_bits != msb_bytes and scan_unit > 1:
        whole = len(blob) - len(blob) % scan_unit
        blob = b"".join(blob[i:i + scan_unit][::-1] for i in range(0, whole, scan_unit)) + \
            blob[whole:]

    glyphs = []
    for index, (lsb, rsb, _width, ascent, descent) in enumerate(metrics):
        ink_width = rsb - lsb
        height = ascent + descent
        if ink_width <= 0 or height <= 0:
            glyphs.append([])
            continue
        stride = ((ink_width + 7) // 8 + pad - 1) // pad * pad
        start = offsets[index]
        raw = blob[start:start + stride * height]
        if len(raw) != stride * height:
            raise FontError("bitmap of glyph %d runs past the end of the data" % index)
        rows = [int.from_bytes(raw[r * stride:(r + 1) * stride], "big") for r in range(height)]
        glyphs.append((stride * 8, rows))
    return glyphs


def read_encodings(table):
    if table.format & PCF_FORMAT_MASK != PCF_DEFAULT_FORMAT:
        raise FontError("unknown encodings format 0x%x" % table.format)
    min2, max2, min1, max1, _default = table.read("5h")
    cols = max2 - min2 + 1
    rows = max1 - min1 + 1
    indices = table.read("%dH" % (cols * rows))

    def lookup(code):
        byte1, byte2 = code >> 8, code & 0xFF
        if not (min1 <= byte1 <= max1 and min2 <= byte2 <= max2):
            return None
        glyph = indices[(byte1 - min1) * cols + (byte2 - min2)]
        return None if glyph == NO_GLYPH else glyph

    return lookup


def load_glyph_cells(path):
    with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
        data = f.read()
    toc = read_toc(data)
    metrics = read_metrics(open_table(data, toc, PCF_METRICS, "metrics"))
    bitmaps = read_bitmaps(open_table(data, toc, PCF_BITMAPS, "bitmaps"), metrics)
    lookup = read_encodings(open_table(data, toc, PCF_BDF_ENCODINGS, "encodings"))

    cells = []
    for code in range(256):
        cell = [0] * CELL_ROWS
        index = lookup(code)
        # Control codes stay blank whatever the font draws for them, and so does space.
        blank = code < 0x20 or 0x7F <= code <= 0x9F or code == 0x20
        if index is not None and not blank and bitmaps[index]:
            lsb, rsb, _width, ascent, descent = metrics[index]
            if lsb < 0 or rsb > CELL_WIDTH or ascent > BASELINE_ROW or \
                    descent > CELL_ROWS - BASELINE_ROW:
                raise FontError("glyph for code 0x%02X does not fit the 8x14 cell" % code)
            bits, rows = bitmaps[index]
            ink_width = rsb - lsb
            for y, row in enumerate(rows):
                # Keep the inked columns, then shift them right by the left bearing.
                ink = (row >> (bits - ink_width)) & ((1 << ink_width) - 1)
                cell[BASELINE_ROW - ascent + y] = ink << (CELL_WIDTH - rsb)
        cells.append(cell)
    return cells


def describe(code):
    if 0x21 <= code <= 0x7E or code == 0x20:
        return "'%s'" % chr(code)
    if code >= 0xA0:
        return unicodedata.name(chr(code), "")
    return ""


def render(cells):
    out = [
        "// Generated by scripts/make-bitmap-font.py from the X11 misc-fixed 8x13 font "
        "(public domain). Do not edit.",
        "// One glyph per character code 0..255, 14 rows from 11 pixels above the baseline "
        "to 3 below;",
        "// in each row byte, bit 7 is the leftmost of the 8 pixels.",
        "static const unsigned char kBitmapFontGlyphs[256][14] = {",
    ]
    for code, cell in enumerate(cells):
        body = ", ".join("0x%02X" % b for b in cell)
        note = ("0x%02X %s" % (code, describe(code))).rstrip()
        out.append("    {%s}, // %s" % (body, note))
    out.append("};")
    return "\n".join(out) + "\n"


def find_font():
    for name in FONT_CANDIDATES:
        path = os.path.join(FONT_DIR, name)
        if os.path.exists(path):
            return path
    raise FontError("no 8x13 font in %s; install it with: apt-get install xfonts-base" % FONT_DIR)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font", nargs="?", help="PCF font file (.pcf or .pcf.gz)")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="where to write the table")
    args = parser.parse_args()
    try:
        text = render(load_glyph_cells(args.font or find_font()))
    except (FontError, OSError) as e:
        sys.exit("make-bitmap-font: %s" % e)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
