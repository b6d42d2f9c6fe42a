#!/usr/bin/env python3
"""Writes stand-ins for the fonts of Windows that the program asks for into a
folder (a Wine prefix's C:\\windows\\Fonts): Arial and Courier New from the
Liberation fonts, whose metrics are theirs, and Verdana from Liberation Sans,
each under the Windows family name and file name. Prints a line for each,
its full name and its file, as Windows lists them under the Fonts key.

Qt 6.8 takes its fonts on Windows from DirectWrite, which Wine's
"Replacements" key, a matter of its GDI, does not reach: under Wine a family
that is not there under its own name falls back to another face.

Usage: windows-fonts.py FOLDER
"""
import os
import sys

from fontTools.ttLib import TTFont

LIBERATION = "/usr/share/fonts/truetype/liberation"

# Windows' file, its family, the Liberation file it is made from.
FONTS = [
    ("arial.ttf", "Arial", "LiberationSans-Regular.ttf"),
    ("arialbd.ttf", "Arial", "LiberationSans-Bold.ttf"),
    ("ariali.ttf", "Arial", "LiberationSans-Italic.ttf"),
    ("arialbi.ttf", "Arial", "LiberationSans-BoldItalic.ttf"),
    ("cour.ttf", "Courier New", "LiberationMono-Regular.ttf"),
    ("courbd.ttf", "Courier New", "LiberationMono-Bold.ttf"),
    ("verdana.ttf", "Verdana", "LiberationSans-Regular.ttf"),
    ("verdanab.ttf", "Verdana", "LiberationSans-Bold.ttf"),
]

# The name table's entries that name the family and the face.
FAMILY, SUBFAMILY, UNIQUE, FULL, POSTSCRIPT, TYPO_FAMILY, TYPO_SUBFAMILY = 1, 2, 3, 4, 6, 16, 17


def renamed(source, family):
    font = TTFont(source)
    names = font["name"]
    style = names.getDebugName(TYPO_SUBFAMILY) or names.getDebugName(SUBFAMILY) or "Regular"
    full = family if style == "Regular" else f"{family} {style}"
    postscript = f"{family.replace(' ', '')}-{style.replace(' ', '')}"
    for record in names.names:
        text = {
            FAMILY: family,
            TYPO_FAMILY: family,
            UNIQUE: full,
            FULL: full,
            POSTSCRIPT: postscript,
        }.get(record.nameID)
        if text is not None:
            record.string = text
    return font, full


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for file, family, source in FONTS:
        font, full = renamed(os.path.join(LIBERATION, source), family)
        font.save(os.path.join(folder, file))
        print(f"{full}\t{file}")


if __name__ == "__main__":
    main()
