#!/usr/bin/env python3
"""Draws the keyboard overlay picture sys/ui/KB_Template.png (900 x 300) and
writes the key position tables that place the legends on it,
sdl/TKeyboard_geometry.inc.  Both come from the one key list below.

Run from the repository root:  python3 tools/kbd/mk_template.py
"""
import os
import struct
import sys
import zlib

W, H = 900, 300
KEY = 60                      # one key unit in pixels
ROW_SHIFT = [60, 60, 90, 105, 75, 90]

# Rows 1 to 5 of the picture, left to right: (SDL scancode, width in pixels).
# A key whose scancode is below 128 carries the legends of the layout; its
# column is its place in the row, and its left edge must be where the legends
# are drawn: 0 for the first key, ROW_SHIFT[row] - 60 + 60 * column otherwise.
ROWS = {
    1: [(53, 60)] + [(sc, 60) for sc in range(30, 40)] + [(45, 60), (46, 60), (42, 120)],
    2: [(43, 90)] + [(sc, 60) for sc in (20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48)]
       + [(49, 90)],
    3: [(57, 105)] + [(sc, 60) for sc in (4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52)]
       + [(40, 135)],
    4: [(225, 75)] + [(sc, 60) for sc in (100, 29, 27, 6, 25, 5, 17, 16, 54, 55, 56)]
       + [(229, 165)],
    5: [(224, 90), (227, 60), (226, 60), (44, 440), (230, 80), (101, 60), (228, 110)],
}
# Keys that never show legends (no character in any layout) are drawn but left
# out of the position tables.
NO_LEGEND = {40, 42, 43, 57, 101}

# Labels of the keys without legends, in a small pixel font of their own.
LABELS = {42: "<", 43: "TAB", 57: "CAPS", 40: "RETURN", 225: "SHIFT", 229: "SHIFT",
          224: "CTRL", 228: "CTRL", 227: "GUI", 226: "ALT", 230: "ALTGR", 101: "MENU"}
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "<": [".......", "..#....", ".##....", "#######", ".##....", "..#....", "......."],
}
LABEL_SCALE = 2
LABEL = (96, 98, 108, 255)

FRAME = (52, 54, 62, 255)
CAP = (255, 255, 255, 255)
CAP_EDGE = (150, 152, 160, 255)
CAP_SHADOW = (110, 112, 120, 255)


def build():
    px = [[FRAME] * W for _ in range(H)]
    key_row = [-1] * 128
    key_col = [0] * 128
    for row, keys in ROWS.items():
        x = 0
        for col, (sc, width) in enumerate(keys):
            if sc < 128 and sc not in NO_LEGEND:
                lx = (ROW_SHIFT[row] - KEY if col > 0 else 0) + KEY * col
                if lx != x:
                    sys.exit(f"key {sc}: legend column at {lx} but key at {x}")
                key_row[sc] = row
                key_col[sc] = col
            draw_key(px, x, KEY * (row - 1), width, KEY)
            if sc in LABELS:
                draw_label(px, x + 7, KEY * (row - 1) + 8, LABELS[sc])
            x += width
        if x != W:
            sys.exit(f"row {row} is {x} pixels wide")
    return px, key_row, key_col


def draw_key(px, x0, y0, w, h):
    # A white cap with a grey edge and a darker lower and right shadow; the
    # legend cells (16 x 16 at +10 and +34 across, +10 and +34 down) stay white.
    for y in range(y0 + 2, y0 + h - 2):
        for x in range(x0 + 2, x0 + w - 2):
            edge = y in (y0 + 2, y0 + h - 3) or x in (x0 + 2, x0 + w - 3)
            shadow = y >= y0 + h - 5 or x >= x0 + w - 5
            px[y][x] = CAP_EDGE if edge else CAP_SHADOW if shadow else CAP


def draw_label(px, x, y, text):
    for ch in text:
        glyph = FONT[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "#":
                    for dy in range(LABEL_SCALE):
                        for dx in range(LABEL_SCALE):
                            px[y + gy * LABEL_SCALE + dy][x + gx * LABEL_SCALE + dx] = LABEL
        x += (len(glyph[0]) + 1) * LABEL_SCALE


def png(px):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def header(key_row, key_col):
    def table(values):
        lines = []
        for i in range(0, 128, 16):
            lines.append("    " + ", ".join(f"{v:2d}" for v in values[i:i + 16]) + ",")
        return "\n".join(lines)

    return f"""// Generated by tools/kbd/mk_template.py together with sys/ui/KB_Template.png;
// edit the key list there, not this file.
// Row (1 to 5, -1 = not on the picture) and column of each key of the overlay
// picture, by SDL scancode, and the horizontal offset of each row's keys.
const int8_t usb_key_row[128] = {{
{table(key_row)}
}};
const int8_t usb_key_col[128] = {{
{table(key_col)}
}};
const int usb_row_shift[6] = {{{", ".join(map(str, ROW_SHIFT))}}};
"""


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    px, key_row, key_col = build()
    with open(os.path.join(root, "sys/ui/KB_Template.png"), "wb") as f:
        f.write(png(px))
    with open(os.path.join(root, "sdl/TKeyboard_geometry.inc"), "w") as f:
        f.write(header(key_row, key_col))


if __name__ == "__main__":
    main()
