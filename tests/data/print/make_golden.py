#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the golden bitmaps of tests/print/bmp_writer_test.cpp from the same test pictures,
packed by this separate writer (1 bit per pixel, bottom row first, white = 1)."""
import struct

WHITE, BLACK, RED, GREY = 0xFFFFFF, 0x000000, 0xFF0000, 0x808080


def stripes(width):
    rows = [[WHITE] * width, [WHITE] * width, [WHITE if x % 3 == 0 else BLACK for x in range(width)]]
    rows[1][0] = BLACK
    rows[1][7] = RED
    rows[1][width - 1] = BLACK
    return rows


def margins():
    rows = [[WHITE] * 40 for _ in range(10)]
    rows[3][5] = BLACK
    rows[6][39] = BLACK
    rows[8][10] = RED
    rows[1][0] = GREY
    return rows


def bmp(rows, keep):
    width = len(rows[0])
    row_size = 4 * ((width + 31) // 32)
    pixels = b""
    for y in keep:
        bits = bytearray(row_size)
        for x, rgb in enumerate(rows[y]):
            if rgb == WHITE:
                bits[x // 8] |= 0x80 >> (x % 8)
        pixels += bytes(bits)
    header = struct.pack("<2sIIIIiiHHII16x", b"BM", 62 + len(pixels), 0, 62, 40, width,
                         len(keep), 1, 1, 0, len(pixels))
    return header + struct.pack("<II", 0x000000, 0xFFFFFF) + pixels


for width in (800, 801):
    rows = stripes(width)
    open(f"stripes{width}.bmp", "wb").write(bmp(rows, range(len(rows) - 1, -1, -1)))
open("margins_trim.bmp", "wb").write(bmp(margins(), range(6, 2, -1)))
