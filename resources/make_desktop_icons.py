#!/usr/bin/env python3
"""Draws the desktop icons: the program icon's design (a sheet of paper with a
folded corner, and a round mirror with a check mark, in the colours of the
16-colour window icon) as vector art.

Writes icons/wertspiegel.svg (the scalable icon) and icons/<N>/wertspiegel.png
for the sizes of the hicolor theme. Each PNG is rendered with rsvg-convert
(Debian package librsvg2-bin) from a drawing whose lines are at least one
pixel wide at that size, so that the small icons stay sharp.
Run from any directory; the files land next to this script.
"""
import os
import subprocess

SIZES = (16, 24, 32, 48, 64, 128, 256)
VIEW = 256  # drawing units; the 32 x 32 window icon has 8 to its pixel

BLACK, SILVER, GREY, WHITE = "#000000", "#c0c0c0", "#808080", "#ffffff"
NAVY, TEAL, CYAN = "#000080", "#008080", "#00ffff"
GREEN, DGREEN = "#00ff00", "#008000"


def drawing(pixels=None):
    """SVG text; pixels is the size it will be shown at (None: any size)."""
    unit = VIEW / pixels if pixels else 0  # one pixel, in drawing units
    line = max(6.0, unit)  # outline width
    ring = max(14.0, 1.5 * unit)
    few_lines = pixels is not None and pixels < 32

    def f(v):
        return f"{v:g}"

    def snap(v):
        """The pixel centre nearest to v, where a one-pixel line is sharp."""
        return (round(v / unit - 0.5) + 0.5) * unit if unit else v

    # The sheet, its outline drawn inside its edge.
    left, top, right, bottom, fold = 32, 8, 176, 232, 56
    h = line / 2
    x0, y0, x1, y1 = snap(left + h), snap(top + h), snap(right - h), snap(bottom - h)
    xf, yf = snap(right - fold), snap(top + fold)
    sheet = f"M{f(x0)} {f(y0)}H{f(xf)}L{f(x1)} {f(yf)}V{f(y1)}H{f(x0)}Z"
    flap = f"M{f(xf)} {f(y0)}V{f(yf)}H{f(x1)}Z"
    rows = (80, 128, 176) if few_lines else (80, 104, 128, 152, 176, 200)
    text = "".join(
        f'<path d="M56 {f(snap(y) if unit > 8 else y)}H{f(152 if i % 2 == 0 else 136)}"/>' for i, y in enumerate(rows))
    text_width = max(8.0, unit)

    # The mirror: a navy ring round a teal glass with a cyan gleam at its top left.
    cx, cy, r = 172, 164, 76
    glass = r - ring
    check = "M136 164L160 188L212 136"
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{pixels or VIEW}" height="{pixels or VIEW}" viewBox="0 0 {VIEW} {VIEW}">
  <title>Wertspiegel</title>
  <defs>
    <clipPath id="gleam"><path d="M0 0H{cx + cy - 32}L0 {cx + cy - 32}Z"/></clipPath>
  </defs>
  <path d="{sheet}" fill="{WHITE}" stroke="{BLACK}" stroke-width="{f(line)}" stroke-linejoin="miter"/>
  <path d="{flap}" fill="{SILVER}" stroke="{BLACK}" stroke-width="{f(line)}" stroke-linejoin="miter"/>
  <g stroke="{GREY}" stroke-width="{f(text_width)}">{text}</g>
  <circle cx="{cx}" cy="{cy}" r="{f(r - ring / 2)}" fill="{TEAL}" stroke="{NAVY}" stroke-width="{f(ring)}"/>
  <circle cx="{cx}" cy="{cy}" r="{f(glass)}" fill="{CYAN}" clip-path="url(#gleam)"/>
  <path d="{check}" transform="translate(0 10)" fill="none" stroke="{DGREEN}" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="{check}" fill="none" stroke="{GREEN}" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(here, exist_ok=True)
    with open(os.path.join(here, "wertspiegel.svg"), "w", encoding="utf-8") as out:
        out.write(drawing())
    for size in SIZES:
        folder = os.path.join(here, str(size))
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", os.path.join(folder, "wertspiegel.png")],
                       input=drawing(size).encode(), check=True)
