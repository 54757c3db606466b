#!/usr/bin/python3
"""Draws glyph tables as a PNG picture, to look at the fonts side by side.

    tools/fonts/sheet.py OUT.png [--scale N] [--text TEXT] [--range A-B] SOURCE...

A SOURCE is a glyph table (screen/fonts/NAME.txt) or a console font
(.psf/.psf.gz). Without --text or --range the picture shows each source's
whole repertoire, 32 glyphs a row; --text shows that text in every source
(one line per source, '\\n' breaks lines), --range the code points A to B
(hexadecimal). Each cell is drawn on a grey grid so that the spacing
shows.
"""
import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mkfont  # noqa: E402
import psf  # noqa: E402

INK, PAPER, GRID, MISSING = (255, 255, 255), (0, 0, 0), (48, 48, 96), (96, 24, 24)
PER_ROW = 32  # glyphs a row in a repertoire picture


def load(path):
    """(name, width, height, glyphs) of a table or console font."""
    if path.endswith('.txt'):
        name, w, h, _, glyphs = mkfont.read_table(path)
        return name, w, h, glyphs
    f = psf.PsfFont(path)
    return os.path.basename(path).split('.')[0], f.width, f.height, dict(f.glyphs)


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def lines_for(font, args):
    """Rows of code points (None = gap) to draw for one source."""
    name, w, h, glyphs = font
    if args.text is not None:
        return [[ord(c) for c in line] for line in args.text.split('\\n')]
    if args.range:
        a, b = (int(x, 16) for x in args.range.split('-'))
        codes = list(range(a, b + 1))
    else:
        codes = sorted(glyphs)
    return [codes[i:i + PER_ROW] for i in range(0, len(codes), PER_ROW)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('out')
    ap.add_argument('sources', nargs='+')
    ap.add_argument('--scale', type=int, default=3)
    ap.add_argument('--text')
    ap.add_argument('--range')
    ap.add_argument('--grid', action='store_true', help='outline every cell')
    args = ap.parse_args()
    fonts = [load(p) for p in args.sources]
    s = args.scale
    blocks = []  # (font, lines)
    for font in fonts:
        blocks.append((font, lines_for(font, args)))
    cw = max(f[1] for f in fonts)
    ch = max(f[2] for f in fonts)
    cols = max(len(line) for _, lines in blocks for line in lines)
    gap = ch // 2
    height = sum(len(lines) * ch + gap for _, lines in blocks)
    width = cols * cw
    pic = [[PAPER] * (width * s) for _ in range(height * s)]
    y = 0
    for (name, w, h, glyphs), lines in blocks:
        for line in lines:
            for i, cp in enumerate(line):
                rows = glyphs.get(cp)
                for r in range(h):
                    for c in range(w):
                        if rows is None:
                            colour = MISSING if cp is not None and cp != 0x20 else PAPER
                        elif rows[r][c] == '#':
                            colour = INK
                        elif args.grid and (r == 0 or c == 0):
                            colour = GRID
                        else:
                            colour = PAPER
                        for dy in range(s):
                            row = pic[(y + r) * s + dy]
                            for dx in range(s):
                                row[(i * w + c) * s + dx] = colour
            y += ch
        y += gap
    write_png(args.out, pic)


if __name__ == '__main__':
    main()
