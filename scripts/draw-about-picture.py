#!/usr/bin/env python3
"""Draws the About dialog's picture and writes it as resources/About.gif, and
the same picture drawn at twice the size (342 x 200) as resources/About@2x.png,
for screens with two device pixels to the logical one (in full colour: it is
only ever read by the program, never part of the dialog's layout).

171 x 100 pixels, GIF89a, no transparency: a blue shield over a faint
fingerprint, with a green check mark. Plain Python 3, no imaging library:
the picture is rendered with 4 x 4 supersampling, reduced to at most 256
colours by median cut and LZW-compressed by the encoder below. The output is
the same byte for byte on every run.

Usage: scripts/draw-about-picture.py [output path of the 1x picture]
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 171, 100
SAMPLES = 4  # per axis

WHITE = (255, 255, 255)
NAVY = (16, 48, 96)
BLUE_TOP = (52, 116, 196)
BLUE_BOTTOM = (20, 64, 128)
RIDGE_ON_WHITE = (196, 212, 230)
RIDGE_ON_BLUE = (112, 164, 224)
GREEN = (46, 160, 67)

CX, TOP, BOTTOM, HALF_W = 85.5, 7.0, 94.0, 33.0


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shield_inside(x, y, shrink=0.0):
    """True when (x, y) lies in the shield, optionally shrunk by `shrink` px."""
    top, bottom, half = TOP + shrink, BOTTOM - shrink * 1.6, HALF_W - shrink
    if y < top or y > bottom:
        return False
    v = (y - top) / (bottom - top)
    if v < 0.45:
        w = 1.0
    else:
        t = (v - 0.45) / 0.55
        w = 1.0 - t ** 1.7
    return abs(x - CX) <= half * w


def ridge(x, y, cx, cy, spacing, width):
    """Coverage of fingerprint-like ridges: broken concentric ellipses."""
    dx, dy = x - cx, (y - cy) / 1.3
    r = math.hypot(dx, dy)
    if r < 2.5:
        return False
    a = math.atan2(dy, dx)
    # a few breaks and a slight whorl make the rings read as a fingerprint
    phase = r / spacing + 0.08 * math.sin(3.0 * a)
    if math.sin(a * 5.0 + r * 0.35) > 0.93:
        return False
    return abs(phase - round(phase)) * spacing < width / 2.0


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


CHECK = [(CX - 17.0, 49.0), (CX - 5.0, 62.0), (CX + 19.0, 31.0)]


def check_distance(x, y):
    return min(segment_distance(x, y, *CHECK[i], *CHECK[i + 1]) for i in range(len(CHECK) - 1))


def sample(x, y):
    colour = WHITE
    if ridge(x, y, CX, 56.0, 5.0, 1.4) and not shield_inside(x, y, -3.0) and abs(x - CX) < 78:
        # the fingerprint fades out towards the picture's edges
        fade = max(0.0, 1.0 - (abs(x - CX) - 30.0) / 48.0)
        colour = mix(WHITE, RIDGE_ON_WHITE, min(1.0, fade))
    if shield_inside(x, y):
        colour = NAVY
        if shield_inside(x, y, 3.0):
            colour = mix(BLUE_TOP, BLUE_BOTTOM, (y - TOP) / (BOTTOM - TOP))
            if ridge(x, y, CX, 56.0, 5.0, 1.4):
                colour = mix(colour, RIDGE_ON_BLUE, 0.55)
    d = check_distance(x, y)
    if d < 6.5:
        colour = WHITE
    if d < 4.3:
        colour = GREEN
    return colour


def render(scale=1):
    """The picture scale times as wide and high, sampled from the same design."""
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(HEIGHT * scale):
        for px in range(WIDTH * scale):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = sample((px + (sx + 0.5) * step) / scale, (py + (sy + 0.5) * step) / scale)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SAMPLES * SAMPLES
            pixels.append(tuple(int(round(v / n)) for v in acc))
    return pixels


def median_cut(colours, limit):
    """Palette of at most `limit` colours for the distinct `colours` (dict colour->count)."""
    boxes = [list(colours.items())]
    while len(boxes) < limit:
        # split the box with the widest channel range (ties: the most populous)
        best, best_key = None, None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spans = [max(c[0][k] for c in box) - min(c[0][k] for c in box) for k in range(3)]
            key = (max(spans), sum(n for _, n in box))
            if best_key is None or key > best_key:
                best, best_key = i, key
        if best is None:
            break
        box = boxes.pop(best)
        spans = [max(c[0][k] for c in box) - min(c[0][k] for c in box) for k in range(3)]
        channel = spans.index(max(spans))
        box.sort(key=lambda c: (c[0][channel], c[0]))
        total, half, cut = sum(n for _, n in box), 0, 1
        for j, (_, n) in enumerate(box[:-1]):
            half += n
            if half * 2 >= total:
                cut = j + 1
                break
        boxes.insert(best, box[cut:])
        boxes.insert(best, box[:cut])
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[k] * n for c, n in box) / total)) for k in range(3)))
    return palette


def quantise(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    palette = median_cut(counts, 256)
    nearest = {}
    for colour in counts:
        nearest[colour] = min(range(len(palette)),
                              key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))
    return palette, [nearest[p] for p in pixels]


def lzw_encode(indices, min_code_size):
    """GIF variable-length LZW; returns the compressed byte string."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bit_buffer, bit_count = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, code_size = reset()
    emit(clear, code_size)
    prefix = ()
    for index in indices:
        candidate = prefix + (index,)
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], code_size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            # the decoder widens its codes once the table passes the current size
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = reset()
        prefix = (index,)
    if prefix:
        emit(table[prefix], code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif89a(width, height, palette, indices):
    bits = max(1, (len(palette) - 1).bit_length())
    table_size = 1 << bits
    colours = list(palette) + [(0, 0, 0)] * (table_size - len(palette))
    data = bytearray(b"GIF89a")
    # global colour table, colour resolution 8 bits, no background transparency
    data += struct.pack("<HHBBB", width, height, 0x80 | (7 << 4) | (bits - 1), 0, 0)
    for c in colours:
        data += bytes(c)
    data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)  # image descriptor
    min_code_size = max(2, bits)
    data.append(min_code_size)
    compressed = lzw_encode(indices, min_code_size)
    for i in range(0, len(compressed), 255):
        block = compressed[i:i + 255]
        data.append(len(block))
        data += block
    data.append(0)
    data.append(0x3B)  # trailer
    return bytes(data)


def png_rgb(width, height, pixels):
    """A plain 8-bit RGB PNG of the pixels, row by row."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for colour in pixels[y * width:(y + 1) * width]:
            raw += bytes(colour)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "About.gif")
    palette, indices = quantise(render())
    with open(target, "wb") as f:
        f.write(gif89a(WIDTH, HEIGHT, palette, indices))
    print(f"{target}: {WIDTH} x {HEIGHT}, {len(palette)} colours")
    sharp = os.path.splitext(target)[0] + "@2x.png"
    with open(sharp, "wb") as f:
        f.write(png_rgb(WIDTH * 2, HEIGHT * 2, render(2)))
    print(f"{sharp}: {WIDTH * 2} x {HEIGHT * 2}")


if __name__ == "__main__":
    main()
