#!/usr/bin/env python3
"""Draws the program icon: 32 x 32 pixels in the 16 standard colours.

Writes Wertspiegel.ico (one 4-bit image, for Windows) and Wertspiegel.png (the
same picture, for the window and the desktop entry). Standard library only.
Run from any directory; the files land next to this script.
"""
import os
import struct
import zlib

# The 16 colours of the classic palette, in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DGREEN, NAVY, TEAL, SILVER, GREY, GREEN, CYAN, WHITE = 0, 2, 4, 6, 7, 8, 10, 14, 15
SIZE = 32


def draw():
    """Returns rows of palette indices, None for transparent."""
    img = [[None] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = c

    # A sheet of paper with a folded corner: the chosen file.
    left, top, right, bottom, fold = 4, 1, 21, 28, 6
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue  # cut corner
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            put(x, y, BLACK if edge else WHITE)
    for i in range(fold + 1):  # the folded-over flap
        for x in range(right - fold, right - fold + i + 1):
            put(x, top + i, BLACK if x == right - fold + i or x == right - fold or i == fold else SILVER)
    # Text lines on the sheet.
    for y in range(10, 26, 3):
        for x in range(left + 3, right - 3 + (y % 2)):
            put(x, y, GREY)

    # A round mirror with a check mark: the file reflected against its value.
    cx, cy, r = 21.5, 20.5, 9.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1.6:
                put(x, y, CYAN if (x - cx) + (y - cy) < -4 else TEAL)
            elif d <= r:
                put(x, y, NAVY)
    check = [(16, 20), (17, 21), (18, 22), (19, 23), (20, 22), (21, 21), (22, 20),
             (23, 19), (24, 18), (25, 17), (26, 16)]
    for x, y in check:
        for dy in (0, 1, 2):
            put(x, y + dy - 1, DGREEN if dy == 2 else GREEN)
    return img


def write_ico(img, path):
    xor = bytearray()
    mask = bytearray()
    for row in reversed(img):  # bottom-up
        for x in range(0, SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append(hi << 4 | lo)
        bits = 0
        for x in range(SIZE):
            bits = bits << 1 | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + colours + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + entry + image)


def write_png(img, path):
    raw = bytearray()
    for row in img:
        raw.append(0)  # no filter
        for c in row:
            raw += bytes(PALETTE[c]) + b"\xff" if c is not None else b"\0\0\0\0"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    picture = draw()
    write_ico(picture, os.path.join(here, "Wertspiegel.ico"))
    write_png(picture, os.path.join(here, "Wertspiegel.png"))
