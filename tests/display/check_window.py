#!/usr/bin/python3
"""Checks a screenshot (xwd) of the display window: the screen picture of
the demo (8 x 8 blocks in their own colours, a red frame, white top-left
pixel) must fill exactly the expected viewport with whole-number factors,
and everything around it must be black.

    check_window.py SHOT.xwd WxH MODE_W MODE_H VP_X VP_Y VP_W VP_H

With "logical LW LH" in place of the viewport the mode is expected to be
shown smoothly scaled to a logical size of LW x LH, letterboxed into the
window: then only the black bars and a picture between them are checked.
"""
import struct
import sys


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, version, fmt, depth, width, height = fields[:6]
    byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    assert fmt == 2 and bpp == 32, 'expected a 32-bit ZPixmap'
    pixels = data[header_size + 12 * ncolors:]

    def shift(mask):
        s = 0
        while not (mask >> s) & 1:
            s += 1
        return s

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    order = '<I' if byte_order == 0 else '>I'

    def pixel(x, y):
        v, = struct.unpack_from(order, pixels, y * bytes_per_line + 4 * x)
        return ((v >> rs) & 255, (v >> gs) & 255, (v >> bs) & 255)
    return width, height, pixel


def block_colour(bx, by):
    return (0x40, (bx * 37) & 255, (by * 53 + 40) & 255)


def check_logical(shot, size, lw, lh):
    W, H = map(int, size.split('x'))
    width, height, pixel = read_xwd(shot)
    scale = min(W / lw, H / lh)
    pw, ph = int(lw * scale), int(lh * scale)
    x0, y0 = (W - pw) // 2, (H - ph) // 2
    bad = []
    for x, y in ((x0 - 3, H // 2), (x0 + pw + 2, H // 2), (W // 2, y0 - 3), (W // 2, y0 + ph + 2)):
        if 0 <= x < W and 0 <= y < H and pixel(x, y) != (0, 0, 0):
            bad.append('(%d,%d) should be black, is %s' % (x, y, pixel(x, y)))
    for x, y in ((x0 + pw // 4, y0 + ph // 4), (W // 2, H // 2), (x0 + 3 * pw // 4, y0 + 3 * ph // 4)):
        if pixel(x, y) == (0, 0, 0):
            bad.append('(%d,%d) should show the picture' % (x, y))
    if bad:
        print('window %s, logical %dx%d:' % (size, lw, lh))
        print('\n'.join(bad))
        sys.exit(1)
    print('window %s: logical %dx%d shown at %d,%d %dx%d' % (size, lw, lh, x0, y0, pw, ph))


def main():
    if sys.argv[5] == 'logical':
        check_logical(sys.argv[1], sys.argv[2], int(sys.argv[6]), int(sys.argv[7]))
        return
    shot, size, mw, mh, vx, vy, vw, vh = sys.argv[1:9]
    W, H = map(int, size.split('x'))
    mw, mh, vx, vy, vw, vh = map(int, (mw, mh, vx, vy, vw, vh))
    width, height, pixel = read_xwd(shot)
    assert (width, height) == (W, H), 'window is %dx%d, not %s' % (width, height, size)
    assert vw % mw == 0 and vh % mh == 0, 'viewport is no whole multiple of the mode'
    sx, sy = vw // mw, vh // mh
    bad = []

    def expect(x, y, want):
        got = pixel(x, y)
        if got != want and len(bad) < 10:
            bad.append('(%d,%d) is %s, want %s' % (x, y, got, want))

    # Inside: each screen pixel covers sx x sy window pixels.
    for my in list(range(0, mh, 7)) + [mh - 1]:
        for mx in list(range(0, mw, 7)) + [mw - 1]:
            if mx == 0 and my == 0:
                want = (255, 255, 255)
            elif mx in (0, mw - 1) or my in (0, mh - 1):
                want = (255, 0, 0)
            else:
                want = block_colour(mx // 8, my // 8)
            for px, py in ((0, 0), (sx - 1, sy - 1)):
                expect(vx + mx * sx + px, vy + my * sy + py, want)
    # Outside the viewport: black.
    for x, y in ((vx - 1, vy + vh // 2), (vx + vw, vy + vh // 2), (vx + vw // 2, vy - 1),
                 (vx + vw // 2, vy + vh)):
        if 0 <= x < W and 0 <= y < H:
            expect(x, y, (0, 0, 0))
    if bad:
        print('window %s, mode %dx%d, viewport %d,%d %dx%d:' % (size, mw, mh, vx, vy, vw, vh))
        print('\n'.join(bad))
        sys.exit(1)
    print('window %s: mode %dx%d at %d,%d scaled %dx%d' % (size, mw, mh, vx, vy, sx, sy))


if __name__ == '__main__':
    main()
