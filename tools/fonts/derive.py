#!/usr/bin/python3
"""Writes the glyph tables of the five built-in fonts (screen/fonts/*.txt).

The letters come from Debian's bitmap fonts: the public-domain misc-fixed
fonts of xfonts-base (lexis, and what the others' sources lack), the
public-domain VGA8 console fonts of console-setup-linux (the bold cpc and
voscii, and the box drawing of all 8 x 8 fonts) and the Misaki fonts of
fonts-misaki (the thin zt and hp100lx, and the kana of lexis). Block
elements and the private-use graphics are drawn here. Run it once when a
source or a rule below changes; mkfont.py turns the tables into TrueType
data, sheet.py draws them as a picture to look at.

    tools/fonts/derive.py [output directory]
"""
import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcf  # noqa: E402
import psf  # noqa: E402

MISC = '/usr/share/fonts/X11/misc/'
MISAKI = '/usr/share/fonts/truetype/misaki/misaki_gothic_2nd.ttf'
MISAKI_GOTHIC = '/usr/share/fonts/truetype/misaki/misaki_gothic.ttf'
MISAKI_MINCHO = '/usr/share/fonts/truetype/misaki/misaki_mincho.ttf'
CONSOLE = '/usr/share/consolefonts/'

# The private-use graphics U+E0C4..U+E0DC: lines at one eighth steps, corner
# lines and a checkered half; drawn for any cell size.
def pua_glyph(cp, w, h):
    grid = [['.'] * w for _ in range(h)]

    def row(r):
        for x in range(w):
            grid[r][x] = '#'

    def col(c):
        for y in range(h):
            grid[y][c] = '#'
    e = lambda n, size: min(size - 1, n * size // 8)  # noqa: E731
    n = cp - 0xE0C0
    shapes = {
        0x4: lambda: row(e(2, h)), 0x5: lambda: row(e(1, h)), 0x6: lambda: row(e(5, h)),
        0x7: lambda: col(e(2, w)), 0x8: lambda: col(e(5, w)),
        0x14: lambda: col(e(1, w)), 0x19: lambda: col(e(6, w)), 0x12: lambda: row(e(6, h)),
    }
    if n in shapes:
        shapes[n]()
    elif n == 0xC:    # lower left corner
        col(0); row(h - 1)
    elif n == 0xF:    # upper left corner
        col(0); row(0)
    elif n == 0x10:   # upper right corner
        col(w - 1); row(0)
    elif n == 0x1C:   # left half checkered
        for y in range(h):
            for x in range(w // 2):
                if (x + y) % 2 == 0:
                    grid[y][x] = '#'
    elif n == 0x9:    # lines at one eighth and seven eighths
        row(e(1, h)); row(e(6, h))
    elif n == 0xA:
        col(e(1, w)); col(e(6, w))
    elif n == 0xB:    # frame
        row(0); row(h - 1); col(0); col(w - 1)
    elif n == 0xD:    # lower right corner
        col(w - 1); row(h - 1)
    elif n == 0xE:    # centre cross of short strokes
        grid[h // 2][w // 2] = '#'
        for d in (1, 2):
            if w // 2 + d < w: grid[h // 2][w // 2 + d] = '#'
            grid[h // 2][w // 2 - d] = '#'
            if h // 2 + d < h: grid[h // 2 + d][w // 2] = '#'
            grid[h // 2 - d][w // 2] = '#'
    else:             # remaining codes: a row of dots in the middle
        for x in range(0, w, 2):
            grid[h // 2][x] = '#'
    return [''.join(r) for r in grid]


def block_glyph(cp, w, h):
    """Block elements U+2580..U+259F for a w x h cell."""
    grid = [['.'] * w for _ in range(h)]

    def fill(x0, y0, x1, y1, pattern=None):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if pattern is None or pattern(x, y):
                    grid[y][x] = '#'
    n = cp - 0x2580
    hw, hh = w // 2, h // 2
    if n == 0:
        fill(0, 0, w, hh)
    elif 1 <= n <= 8:        # lower n/8
        fill(0, h - n * h // 8, w, h)
    elif 9 <= n <= 0xF:      # left (16 - n)/8
        fill(0, 0, (16 - n) * w // 8, h)
    elif n == 0x10:
        fill(hw, 0, w, h)
    elif n == 0x11:
        fill(0, 0, w, h, lambda x, y: x % 2 == 0 and y % 2 == 0)
    elif n == 0x12:
        fill(0, 0, w, h, lambda x, y: (x + y) % 2 == 0)
    elif n == 0x13:
        fill(0, 0, w, h, lambda x, y: not (x % 2 == 1 and y % 2 == 1))
    elif n == 0x14:
        fill(0, 0, w, max(1, h // 8))
    elif n == 0x15:
        fill(w - max(1, w // 8), 0, w, h)
    else:                    # quadrants: upper left, upper right, lower left, lower right
        quads = {0x16: 'L', 0x17: 'R', 0x18: 'U', 0x19: 'ULR', 0x1A: 'UR', 0x1B: 'UuL',
                 0x1C: 'UuR', 0x1D: 'u', 0x1E: 'uL', 0x1F: 'uLR'}
        # letters: U upper left, u upper right, L lower left, R lower right
        for q in quads[n]:
            x0, y0 = {'U': (0, 0), 'u': (hw, 0), 'L': (0, hh), 'R': (hw, hh)}[q]
            fill(x0, y0, x0 + (hw if x0 == 0 else w - hw), y0 + (hh if y0 == 0 else h - hh))
    return [''.join(r) for r in grid]


def triangle_glyph(cp, w, h):
    """The half-cell triangles U+25E2..U+25E5: lower right, lower left,
    upper left, upper right."""
    grid = [['.'] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w, (y + 0.5) / h
            inside = {0x25E2: u + v >= 1, 0x25E3: u <= v, 0x25E4: u + v <= 1, 0x25E5: u >= v}[cp]
            if inside:
                grid[y][x] = '#'
    return [''.join(r) for r in grid]


def diagonal_glyph(cp, w, h):
    grid = [['.'] * w for _ in range(h)]
    for y in range(h):
        x = y * w // h
        if cp in (0x2572, 0x2573):
            grid[y][x] = '#'
        if cp in (0x2571, 0x2573):
            grid[y][w - 1 - x] = '#'
    return [''.join(r) for r in grid]


def misaki_glyphs(codes, path=None):
    """Full-width Misaki glyphs as 8 x 8 grids (baseline below row 6)."""
    from fontTools.ttLib import TTFont
    from fontTools.pens.pointInsidePen import PointInsidePen
    font = TTFont(path or MISAKI)
    cmap = font.getBestCmap()
    gs = font.getGlyphSet()
    unit = font['head'].unitsPerEm // 8
    asc = font['hhea'].ascent // unit
    out = {}
    for cp in codes:
        name = cmap.get(cp)
        if name is None:
            continue
        rows = []
        for r in range(8):
            bits = ''
            for c in range(8):
                pen = PointInsidePen(gs, ((c + 0.5) * unit, (asc - r - 0.5) * unit))
                gs[name].draw(pen)
                bits += '#' if pen.getResult() else '.'
            rows.append(bits)
        out[cp] = rows
    return out


def squeeze(rows, width):
    """Narrows a glyph to `width` columns by joining neighbouring columns
    where that loses the fewest pixels."""
    cols = [''.join(r[c] for r in rows) for c in range(len(rows[0]))]
    while cols and len(cols) > width and all(ch == '.' for ch in cols[-1]):
        cols.pop()
    while len(cols) > width:
        best, where = None, 0
        for j in range(len(cols) - 1):
            cost = sum(1 for a, b in zip(cols[j], cols[j + 1]) if a != b)
            centre = abs(j - len(cols) / 2)
            if best is None or (cost, centre) < best:
                best, where = (cost, centre), j
        joined = ''.join('#' if '#' in (a, b) else '.' for a, b in zip(cols[where], cols[where + 1]))
        cols[where:where + 2] = [joined]
    while len(cols) < width:
        cols.append('.' * len(rows))
    return [''.join(col[r] for col in cols) for r in range(len(rows))]


def stretch_columns(rows, mapping):
    """Widens a glyph: new column i shows old column mapping[i]."""
    return [''.join(r[m] for m in mapping) for r in rows]


def compose_missing(glyphs, codes):
    """Letters with an accent that the source lacks: base letter plus the
    accent taken from a pair the source has (for example é minus e)."""
    refs = {'\u0301': 'e\u00e9', '\u0300': 'e\u00e8', '\u0302': 'e\u00ea', '\u0308': 'e\u00eb',
            '\u0303': 'n\u00f1'}
    for cp in codes:
        if cp in glyphs:
            continue
        dec = unicodedata.normalize('NFD', chr(cp))
        if len(dec) != 2 or dec[1] not in refs or ord(dec[0]) not in glyphs:
            continue
        base, accented = refs[dec[1]]
        if dec[0].isupper():
            base, accented = base.upper(), accented.upper()
        b, a = glyphs[ord(base)], glyphs[ord(accented)]
        mark = [''.join('#' if (p == '#' and q != '#') else '.' for p, q in zip(ra, rb))
                for ra, rb in zip(a, b)]
        glyphs[cp] = [''.join('#' if '#' in (p, q) else '.' for p, q in zip(rg, rm))
                      for rg, rm in zip(glyphs[ord(dec[0])], mark)]


def dead_key_letters():
    lists = {'\u0301': 'acegiklmnoprsuwyz', '\u0300': 'aeinouwy', '\u0302': 'acceghijosuwyz',
             '\u0308': 'aehiotuwxy', '\u0303': 'aeinouvy'}
    out = set()
    for mark, letters in lists.items():
        for ch in letters + letters.upper():
            c = unicodedata.normalize('NFC', ch + mark)
            if len(c) == 1:
                out.add(ord(c))
    return out


def from_pcf(font, w, h, col0, row0, codes=None):
    out = {}
    for cp in (codes if codes is not None else sorted(font.glyphs)):
        g = font.cell(cp, w, h, col0, row0)
        if g is not None:
            out[cp] = g
    return out


BASIC = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
BOX = range(0x2500, 0x2580)
BLOCKS = range(0x2580, 0x25A0)
PUA = range(0xE0C4, 0xE0DD)
KANA = (list(range(0x3001, 0x3004)) + list(range(0x300C, 0x3010)) + list(range(0x3041, 0x3097)) +
        list(range(0x3099, 0x30A0)) + list(range(0x30A1, 0x3100)))
# Latin Extended-A, Greek and Cyrillic, so that messages in those scripts
# read in every built-in font.
SCRIPTS = list(range(0x100, 0x180)) + list(range(0x370, 0x400)) + list(range(0x400, 0x500))
SYMBOLS = (list(range(0x2190, 0x2200)) + list(range(0x25A0, 0x2600)) + list(range(0x2600, 0x2700))
           + [0x03C0, 0x20AC, 0xFFFD])


def add_drawn(glyphs, w, h, pua=True):
    """Block elements, triangles, diagonals and, where asked for, the
    private-use graphics. Of the 8 x 8 fonts only "voscii" has those; the
    others borrow them from it at the same cell size."""
    for cp in BLOCKS:
        glyphs[cp] = block_glyph(cp, w, h)
    if pua:
        for cp in PUA:
            glyphs[cp] = pua_glyph(cp, w, h)
    for cp in (0x2571, 0x2572, 0x2573):
        glyphs[cp] = diagonal_glyph(cp, w, h)
    for cp in range(0x25E2, 0x25E6):
        glyphs[cp] = triangle_glyph(cp, w, h)


def lexis():
    src = pcf.PcfFont(MISC + '5x8.pcf.gz')
    g = from_pcf(src, 6, 8, 0, 0)
    compose_missing(g, dead_key_letters())
    for cp, rows in misaki_glyphs(KANA).items():
        g[cp] = squeeze(rows, 6)
    # Box drawing reaches the cell's right edge: the centre column stays,
    # the right half widens by one column.
    for cp in BOX:
        if cp in src.glyphs:
            g[cp] = stretch_columns(src.cell(cp, 5, 8), [0, 1, 2, 3, 4, 4])
    # The full stop of 5x8 is a plus that reaches into the descender row
    # ("0.3" reads "0+3"): it becomes the colon's lower dot.
    g[0x2E] = ['.' * 6 if r < 4 else row for r, row in enumerate(g[0x3A])]
    add_drawn(g, 6, 8)
    return g, ('misc-fixed 5x8 (xfonts-base, public domain); kana from Misaki Gothic 2nd '
               '(fonts-misaki, free licence) narrowed to 6 columns; accented letters the source '
               'lacks composed from its own letters and accents; block elements and private-use '
               'graphics drawn here')


# Console fonts of the VGA8 family (console-setup-linux): one bold 8 x 8
# design in several cuts, each with its own repertoire. A bold font takes
# what its own cut lacks from these, in this order, so that Latin, Greek and
# Cyrillic stay in the same weight.
VGA_FAMILY = ['Uni2-VGA8', 'Uni1-VGA8', 'Lat15-VGA8', 'Lat38-VGA8', 'Lat7-VGA8', 'CyrSlav-VGA8']
_psf_cache = {}


def console_font(name):
    if name not in _psf_cache:
        _psf_cache[name] = psf.PsfFont(CONSOLE + name + '.psf.gz')
    return _psf_cache[name]


GREEK = range(0x370, 0x400)
CYRILLIC = range(0x400, 0x500)


def from_console(names, codes, glyphs=None):
    """Glyphs of `codes` from the first of the console fonts `names` that has
    each; what `glyphs` already holds stays. Cyrillic comes from
    FullCyrSlav-VGA8 first, whose letters are drawn for it. The Greek of the
    VGA8 fonts is the code-page-437 set of symbols (gamma as a tee, theta and
    lambda as line drawing): a Greek letter is taken only where the font
    draws it as the Latin letter of the same shape."""
    glyphs = {} if glyphs is None else glyphs
    for cp in codes:
        if cp in CYRILLIC and cp not in glyphs:
            rows = console_font('FullCyrSlav-VGA8').cell(cp)
            if rows is not None:
                glyphs[cp] = rows
    for name in names:
        font = console_font(name)
        latin = {tuple(font.glyphs[c]) for c in range(0x41, 0x7B) if c in font.glyphs}
        for cp in codes:
            if cp in glyphs or cp not in font.glyphs:
                continue
            if cp in GREEK and tuple(font.glyphs[cp]) not in latin:
                continue
            glyphs[cp] = font.cell(cp)
    return glyphs


def add_console_box(glyphs):
    """Box drawing of the VGA8 fonts: lines through the cell's middle that
    meet those of the neighbouring cells, the same in every 8 x 8 font."""
    for cp in BOX:
        glyphs[cp] = console_font('Uni2-VGA8').cell(cp)


# Accents for the thin fonts, whose source has letters without them: the
# mark's rows, set over rows 0-1 (or under, in row 7) and centred on the
# letter.
MARKS_ABOVE = {
    '\u0300': ['#.', '.#'], '\u0301': ['.#', '#.'], '\u0302': ['.#.', '#.#'],
    '\u0303': ['.#.#', '#.#.'], '\u0304': ['....', '####'], '\u0306': ['#..#', '.##.'],
    '\u0307': ['.', '#'], '\u0308': ['....', '#..#'], '\u030A': ['.#.', '#.#'],
    '\u030B': ['.#..#', '#..#.'], '\u030C': ['#.#', '.#.'],
}
MARKS_BELOW = {'\u0327': ['.##'], '\u0328': ['..##'], '\u0326': ['.#']}


def squeeze_rows(rows, height):
    """Lowers a glyph to `height` rows by joining neighbouring rows (see
    squeeze, on the glyph turned on its side)."""
    turned = [''.join(r[c] for r in rows) for c in range(len(rows[0]))]
    narrowed = squeeze(turned, height)
    return [''.join(col[r] for col in narrowed) for r in range(height)]


def put_mark(rows, mark, top):
    set_cols = [c for r in rows for c in range(len(r)) if r[c] == '#']
    centre = (min(set_cols) + max(set_cols)) / 2 if set_cols else len(rows[0]) / 2
    x0 = int(centre - (len(mark[0]) - 1) / 2 + 0.5)
    grid = [list(r) for r in rows]
    for dy, line in enumerate(mark):
        for dx, ch in enumerate(line):
            if ch == '#' and 0 <= x0 + dx < len(grid[0]):
                grid[top + dy][x0 + dx] = '#'
    return [''.join(r) for r in grid]


def compose_marks(glyphs, codes):
    """Accented letters built from a letter and a mark of MARKS_*. A letter
    that reaches the two top rows (capitals, ascenders) is first lowered to
    rows 2-6; i and j lose their dot."""
    for cp in codes:
        dec = unicodedata.normalize('NFD', chr(cp))
        if cp in glyphs or len(dec) != 2 or ord(dec[0]) not in glyphs:
            continue
        base, mark = glyphs[ord(dec[0])], dec[1]
        if mark in MARKS_BELOW:
            if '#' not in base[7]:
                glyphs[cp] = put_mark(base, MARKS_BELOW[mark], 7)
            continue
        if mark not in MARKS_ABOVE:
            continue
        blank = '.' * len(base[0])
        if dec[0] in 'ij':
            body = [blank, blank] + base[2:]
        elif '#' in base[0] + base[1]:
            body = [blank, blank] + squeeze_rows(base[:7], 5) + base[7:]
        else:
            body = list(base)
        glyphs[cp] = put_mark(body, MARKS_ABOVE[mark], 0)


def fall_back(glyphs, codes):
    """Whatever the sources and the composition leave out: misc-fixed 5x8,
    one column from the left, so that the 8 x 8 fonts keep its repertoire."""
    src = pcf.PcfFont(MISC + '5x8.pcf.gz')
    for cp in codes:
        if cp not in glyphs and cp in src.glyphs:
            glyphs[cp] = src.cell(cp, 8, 8, 1, 0)


# Full-width Latin, Greek and Cyrillic of Misaki are a thin 8 x 8 design that
# sits on row 6 and keeps row 7 empty, its descenders pulled up into the
# letter; these, and the comma, whose tail would end on the baseline beside
# the full stop, are moved down one row into the descender row.
MISAKI_DESCENDERS = 'gjpqy,\u0440\u0443\u0444'


def widen(rows):
    """Makes a letter of 4 to 6 columns one column wider, as wide as the
    letters of the 8 x 8 console fonts: the inner column with the fewest set
    pixels (the one nearest the middle among equals) is doubled, and the
    letter keeps the cell's last column clear."""
    cols = [''.join(r[c] for r in rows) for c in range(len(rows[0]))]
    inked = [c for c, col in enumerate(cols) if '#' in col]
    if not inked or not 4 <= inked[-1] - inked[0] + 1 <= 6:
        return rows
    lo, hi = inked[0], inked[-1]
    middle = (lo + hi) / 2
    twin = min(range(lo + 1, hi), key=lambda c: (cols[c].count('#'), abs(c - middle)))
    letter = cols[lo:twin + 1] + cols[twin:hi + 1]
    left = min(lo, len(cols) - 1 - len(letter))
    blank = '.' * len(rows)
    out = [blank] * left + letter
    out += [blank] * (len(cols) - len(out))
    return [''.join(col[r] for col in out) for r in range(len(rows))]


def misaki_latin(path, codes):
    wide = {cp: cp + 0xFEE0 for cp in range(0x21, 0x7F)}
    found = misaki_glyphs([wide.get(cp, cp) for cp in codes], path)
    back = {v: k for k, v in wide.items()}
    g = {back.get(cp, cp): rows for cp, rows in found.items()}
    for cp, rows in g.items():
        if unicodedata.category(chr(cp))[0] in 'LN':
            g[cp] = widen(rows)
    for ch in MISAKI_DESCENDERS:
        rows = g.get(ord(ch))
        if rows and '#' not in rows[7]:
            g[ord(ch)] = ['.' * 8] + rows[:7]
    return g


def finish_8x8(g, codes, pua=False):
    add_console_box(g)
    add_drawn(g, 8, 8, pua=pua)
    fall_back(g, codes)


CODES_8X8 = BASIC + SYMBOLS + SCRIPTS


def cpc():
    g = from_console(['Lat2-VGA8', 'Lat38-VGA8', 'Arabic-VGA8'] + VGA_FAMILY, CODES_8X8)
    compose_missing(g, dead_key_letters())
    finish_8x8(g, CODES_8X8)
    return g, ('bold: the narrow, rounded cut of the VGA8 console fonts (console-setup-linux, '
               'public domain), Lat2-VGA8 first; box drawing from Uni2-VGA8; block elements '
               'drawn here; the rest from misc-fixed 5x8 (xfonts-base, public domain)')


def voscii():
    g = from_console(['CyrKoi-VGA8'] + VGA_FAMILY, CODES_8X8)
    compose_missing(g, dead_key_letters())
    finish_8x8(g, CODES_8X8, pua=True)
    return g, ('bold: the wide, square cut of the VGA8 console fonts (console-setup-linux, '
               'public domain), CyrKoi-VGA8 first; box drawing from Uni2-VGA8; block elements '
               'and the private-use graphics U+E0C4-U+E0DC drawn here; the rest from misc-fixed '
               '5x8 (xfonts-base, public domain)')


def thin_font(path, codes):
    g = misaki_latin(path, codes)
    compose_marks(g, sorted(set(codes) | dead_key_letters()))
    finish_8x8(g, codes)
    return g


def zt():
    g = thin_font(MISAKI_GOTHIC, CODES_8X8)
    return g, ('thin: the full-width Latin, Greek and Cyrillic of Misaki Gothic (fonts-misaki, '
               'free licence), descenders moved into the bottom row, accented letters composed '
               'here; box drawing from Uni2-VGA8 (console-setup-linux, public domain); block '
               'elements drawn here; the rest from misc-fixed 5x8 (xfonts-base, public domain)')


def hp100lx():
    g = thin_font(MISAKI_MINCHO, CODES_8X8 + list(range(0x180, 0x250)))
    # Misaki Mincho's 1 and l differ only in where the serif at the top
    # sits: the 1 gets a long flag and a wide foot.
    g[0x31] = ['...#....', '..##....', '.#.#....', '...#....', '...#....', '...#....',
               '.#####..', '........']
    return g, ('thin with serifs: the full-width Latin, Greek and Cyrillic of Misaki Mincho '
               '(fonts-misaki, free licence), descenders moved into the bottom row, accented '
               'letters composed here; box drawing from Uni2-VGA8 (console-setup-linux, public '
               'domain); block elements drawn here; the rest, U+FFFD among it, from misc-fixed '
               '5x8 (xfonts-base, public domain)')


FONTS = [('lexis', 6, 8, 7, lexis), ('cpc', 8, 8, 7, cpc), ('voscii', 8, 8, 7, voscii),
         ('zt', 8, 8, 7, zt), ('hp100lx', 8, 8, 7, hp100lx)]


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'screen', 'fonts')
    os.makedirs(outdir, exist_ok=True)
    for name, w, h, baseline, make in FONTS:
        glyphs, source = make()
        glyphs.pop(0x20, None)
        glyphs[0x20] = ['.' * w] * h
        with open(os.path.join(outdir, name + '.txt'), 'w', encoding='utf-8') as f:
            f.write('# Glyph table of the built-in font "%s".\n' % name)
            f.write('# Source: %s.\n' % source)
            f.write('# Each glyph: its code point, then one line per pixel row, # set.\n')
            f.write('name %s\ncell %d %d\nbaseline %d\n' % (name, w, h, baseline))
            for cp in sorted(glyphs):
                rows = glyphs[cp]
                assert len(rows) == h and all(len(r) == w for r in rows), (name, hex(cp))
                f.write('\nU+%04X\n' % cp)
                f.write('\n'.join(rows) + '\n')
        print('%s: %d glyphs' % (name, len(glyphs)))


if __name__ == '__main__':
    main()
