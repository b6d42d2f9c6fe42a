#!/usr/bin/env python3
"""Draws the program icon: 32 x 32 pixels in the 16 standard colours.

Writes Wertspiegel.ico (one 4-bit image, for Windows) and Wertspiegel.png (the
same picture, for the window and the desktop entry), and Wertspiegel@2x.png,
the same design drawn at 64 x 64 for screens with two device pixels to the
logical one. Standard library only. Run from any directory; the files land
next to this script.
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


def draw(scale=1):
    """Returns rows of palette indices, None for transparent, scale times 32 wide.

    The design lives on the 32 x 32 grid. Each pixel is judged at its centre in
    grid units: straight edges and text lines take the nearest grid cell, the
    mirror and the check mark are measured continuously, so that at scale 2
    they are drawn finer rather than enlarged. At scale 1 every pixel centre
    falls on a grid point and the picture is the 32 x 32 icon.
    """
    size = SIZE * scale
    img = [[None] * size for _ in range(size)]

    def grid(p):
        return (p + 0.5) / scale - 0.5

    def cell(p):
        return int(grid(p) + 0.5) if scale > 1 else p

    # A sheet of paper with a folded corner: the chosen file.
    left, top, right, bottom, fold = 4, 1, 21, 28, 6
    lines = range(10, 26, 3)
    for py in range(size):
        for px in range(size):
            x, y = cell(px), cell(py)
            if not (left <= x <= right and top <= y <= bottom):
                continue
            if x - (right - fold) > y - top:
                continue  # cut corner
            if x >= right - fold and y - top <= fold:  # the folded-over flap
                i = y - top
                flap_edge = x == right - fold + i or x == right - fold or i == fold
                img[py][px] = BLACK if flap_edge else SILVER
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            colour = BLACK if edge else WHITE
            if y in lines and left + 3 <= x < right - 3 + (y % 2):
                colour = GREY  # text lines on the sheet
            img[py][px] = colour

    # A round mirror with a check mark: the file reflected against its value.
    cx, cy, r = 21.5, 20.5, 9.5
    for py in range(size):
        for px in range(size):
            x, y = grid(px), grid(py)
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1.6:
                img[py][px] = CYAN if (x - cx) + (y - cy) < -4 else TEAL
            elif d <= r:
                img[py][px] = NAVY
            # The check: three pixels high along its stroke, the lowest dark,
            # down from (16, 20) to (19, 23) and up to (26, 16).
            if 15.5 <= x < 26.5:
                centre = 20 + (x - 16) if x <= 19 else 23 - (x - 19)
                dy = y - centre
                if -1.5 < dy <= 1.5:
                    img[py][px] = DGREEN if dy > 0.5 else GREEN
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
    size = len(img)
    raw = bytearray()
    for row in img:
        raw.append(0)  # no filter
        for c in row:
            raw += bytes(PALETTE[c]) + b"\xff" if c is not None else b"\0\0\0\0"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    picture = draw()
    write_ico(picture, os.path.join(here, "Wertspiegel.ico"))
    write_png(picture, os.path.join(here, "Wertspiegel.png"))
    write_png(draw(2), os.path.join(here, "Wertspiegel@2x.png"))
