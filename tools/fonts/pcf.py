"""Reader for the bitmap fonts of X11 in PCF form (as xfonts-base ships them)."""
import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8


class PcfFont:
    """Glyphs by code point: (left, ascent, rows), rows as strings of '#'/'.'
    starting at the glyph's top; plus the font's ascent and descent."""

    def __init__(self, path):
        data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
        if data[:4] != b'\x01fcp':
            raise ValueError(path + ': not a PCF font')
        count, = struct.unpack_from('<i', data, 4)
        tables = {}
        for i in range(count):
            typ, fmt, size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
            tables[typ] = (fmt, offset)
        self.data = data
        self._read_accel(tables.get(PCF_BDF_ACCELERATORS) or tables[PCF_ACCELERATORS])
        metrics = self._read_metrics(tables[PCF_METRICS])
        bitmaps = self._read_bitmaps(tables[PCF_BITMAPS], metrics)
        self.glyphs = {}
        for code, index in self._read_encodings(tables[PCF_BDF_ENCODINGS]):
            left, right, width, ascent, descent = metrics[index]
            self.glyphs[code] = (left, ascent, bitmaps[index])

    def _fmt(self, fmt_offset):
        fmt, offset = fmt_offset
        own, = struct.unpack_from('<i', self.data, offset)
        return own, ('>' if own & 4 else '<'), offset + 4

    def _read_accel(self, table):
        fmt, end, pos = self._fmt(table)
        self.ascent, self.descent = struct.unpack_from(end + 'ii', self.data, pos + 8)

    def _read_metrics(self, table):
        fmt, end, pos = self._fmt(table)
        out = []
        if fmt & 0x100:
            n, = struct.unpack_from(end + 'h', self.data, pos)
            pos += 2
            for i in range(n):
                vals = [b - 0x80 for b in self.data[pos:pos + 5]]
                out.append(tuple(vals))
                pos += 5
        else:
            n, = struct.unpack_from(end + 'i', self.data, pos)
            pos += 4
            for i in range(n):
                out.append(struct.unpack_from(end + 'hhhhh', self.data, pos))
                pos += 12
        return out

    def _read_bitmaps(self, table, metrics):
        fmt, end, pos = self._fmt(table)
        n, = struct.unpack_from(end + 'i', self.data, pos)
        offsets = struct.unpack_from(end + '%di' % n, self.data, pos + 4)
        pos += 4 + 4 * n + 16
        pad = 1 << (fmt & 3)
        msb_bits = bool(fmt & 8)
        out = []
        for i in range(n):
            left, right, width, ascent, descent = metrics[i]
            w, h = right - left, ascent + descent
            stride = ((w + 7) // 8 + pad - 1) // pad * pad
            rows = []
            for r in range(h):
                start = pos + offsets[i] + r * stride
                bits = ''
                for c in range(w):
                    byte = self.data[start + c // 8]
                    bit = (byte >> (7 - c % 8)) & 1 if msb_bits else (byte >> (c % 8)) & 1
                    bits += '#' if bit else '.'
                rows.append(bits)
            out.append(rows)
        return out

    def _read_encodings(self, table):
        fmt, end, pos = self._fmt(table)
        min2, max2, min1, max1, default = struct.unpack_from(end + 'hhhhh', self.data, pos)
        pos += 10
        n2 = max2 - min2 + 1
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                index, = struct.unpack_from(end + 'H', self.data, pos)
                pos += 2
                if index != 0xFFFF:
                    yield (b1 << 8) | b2, index

    def cell(self, code, width, height, col0=0, row0=0, ascent=None):
        """The glyph drawn into a width x height grid whose baseline lies
        `ascent` rows below row0 - the font's own ascent by default; None when
        the font lacks the code point."""
        if code not in self.glyphs:
            return None
        left, gascent, rows = self.glyphs[code]
        base = (self.ascent if ascent is None else ascent) + row0
        grid = [['.'] * width for _ in range(height)]
        for r, bits in enumerate(rows):
            y = base - gascent + r
            for c, b in enumerate(bits):
                x = col0 + left + c
                if b == '#' and 0 <= x < width and 0 <= y < height:
                    grid[y][x] = '#'
        return [''.join(row) for row in grid]
