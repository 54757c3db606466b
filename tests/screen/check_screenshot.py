#!/usr/bin/python3
"""Checks the program's own screenshot against the window it was taken of.

    check_screenshot.py SCREEN.png WINDOW.xwd

The PNG must hold the picture of the window's viewport at the mode's size
(the window shows it scaled by a whole factor), the start-up screen (the
logo at the top right) and the two "OK" rows: the one after the start-up
screen and the one after RUN show the same pixels.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'display'))
from check_window import read_xwd  # noqa: E402


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: what the screenshot writes."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(line)
        prev = line

    def pixel(x, y):
        o = x * bpp
        return tuple(rows[y][o:o + 3])
    return w, h, pixel


def main():
    png, shot = sys.argv[1:3]
    w, h, p = read_png(png)
    W, H, q = read_xwd(shot)
    scale = min(W // w, H // h)
    assert scale >= 1, 'window %dx%d smaller than the picture %dx%d' % (W, H, w, h)
    x0, y0 = (W - w * scale) // 2, (H - h * scale) // 2
    differ = sum(1 for y in range(h) for x in range(w)
                 if p(x, y) != q(x0 + x * scale, y0 + y * scale))
    # The blinking cursor may differ in one cell.
    assert differ <= 64, '%d pixels differ from the window' % differ
    logo = {p(x, y) for x in range(w - 160, w) for y in range(2, 62)}
    assert len(logo) >= 8, 'no logo at the top right'

    def cells(row):
        return [p(x, y) for y in range(row * 8, row * 8 + 8) for x in range(0, 12)]
    # Start-up rows 0 to 3, then OK; the typed line, RUN, and OK again.
    first, second = cells(4), cells(7)
    assert any(c != (0, 0, 0) for c in first), 'no text where the first OK belongs'
    assert first == second, 'the rows of the two OKs differ'
    print('screenshot matches the window (%d pixels differ)' % differ)


if __name__ == '__main__':
    main()
