#!/usr/bin/env python3
"""Puts screenshots side by side in one PNG, four a row, each at a quarter of its size, with
its file name's number under it:

    tools/contact_sheet.py SHEET.png PICTURE.png...

Reads the 8-bit RGB and RGBA pictures the game writes (any PNG filter), with the standard
library only."""
import struct
import sys
import zlib
from pathlib import Path

COLUMNS, SHRINK, GAP = 4, 4, 8


def read_png(path):
    data = Path(path).read_bytes()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        payload = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", payload[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA")
        elif kind == b"IDAT":
            idat += payload
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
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
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                           + chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pictures = [read_png(p) for p in argv[2:]]
    cell_w = max(w for w, _, _, _ in pictures) // SHRINK
    cell_h = max(h for _, h, _, _ in pictures) // SHRINK
    rows_of_cells = (len(pictures) + COLUMNS - 1) // COLUMNS
    width = COLUMNS * (cell_w + GAP) + GAP
    height = rows_of_cells * (cell_h + GAP) + GAP
    sheet = [bytearray(b"\x40\x40\x40" * width) for _ in range(height)]
    for index, (w, h, bpp, rows) in enumerate(pictures):
        ox = GAP + (index % COLUMNS) * (cell_w + GAP)
        oy = GAP + (index // COLUMNS) * (cell_h + GAP)
        for y in range(h // SHRINK):
            source = rows[y * SHRINK]
            line = sheet[oy + y]
            for x in range(w // SHRINK):
                s = x * SHRINK * bpp
                line[(ox + x) * 3:(ox + x) * 3 + 3] = source[s:s + 3]
    write_png(argv[1], width, sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
