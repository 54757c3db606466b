"""Reader for the Linux console fonts in PSF form, version 1 and 2 (as kbd,
console-data and console-setup-linux ship them in /usr/share/consolefonts)."""
import gzip
import struct
import unicodedata

PSF1_MAGIC = b'\x36\x04'
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_MODESEQ = 0x04
PSF2_MAGIC = b'\x72\xb5\x4a\x86'
PSF2_HAS_UNICODE_TABLE = 0x01


class PsfFont:
    """Glyphs by code point as rows of '#'/'.' strings, `width` x `height`,
    from the font's Unicode table."""

    def __init__(self, path):
        data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
        self.path = path
        if data[:2] == PSF1_MAGIC:
            mode, size = data[2], data[3]
            count = 512 if mode & PSF1_MODE512 else 256
            self.width, self.height, stride, start = 8, size, 1, 4
            table = self._psf1_table(data, start + count * size, count) \
                if mode & (PSF1_MODEHASTAB | PSF1_MODESEQ) else None
        elif data[:4] == PSF2_MAGIC:
            _, header, flags, count, size, h, w = struct.unpack_from('<7I', data, 4)
            self.width, self.height, stride, start = w, h, (w + 7) // 8, header
            if stride * h != size:
                raise ValueError(path + ': glyph size does not match the cell')
            table = self._psf2_table(data, start + count * size, count) \
                if flags & PSF2_HAS_UNICODE_TABLE else None
        else:
            raise ValueError(path + ': not a PSF font')
        if table is None:
            raise ValueError(path + ': no Unicode table')
        self.bitmaps = []
        for i in range(count):
            base = start + i * stride * self.height
            rows = []
            for r in range(self.height):
                line = data[base + r * stride:base + (r + 1) * stride]
                rows.append(''.join('#' if line[c // 8] >> (7 - c % 8) & 1 else '.'
                                    for c in range(self.width)))
            self.bitmaps.append(rows)
        self.glyphs = {}
        for index in self._own_glyphs(table):
            for cp in table[index]:
                # The first glyph listed for a code point wins, as in the
                # kernel's lookup.
                self.glyphs.setdefault(cp, self.bitmaps[index])

    def _own_glyphs(self, table):
        """Indices of the glyphs drawn for their own characters. Some fonts
        fill slots with a copy of another glyph (Greek capital gamma drawn as
        the box-drawing tee, A-grave as a plain A): of the glyphs that share
        one bitmap only one is kept, the one that lists an ASCII character,
        else the first that lists no letter, else none. Letters listed
        beside line-drawing characters are dropped likewise."""
        for index, codes in enumerate(table):
            # A letter listed with line drawing (Cyrillic ghe with the tee)
            # is drawn as that line.
            if any(0x2500 <= cp < 0x25A0 for cp in codes):
                codes[:] = [cp for cp in codes if not unicodedata.category(chr(cp)).startswith('L')]
        groups = {}
        for index, codes in enumerate(table[:len(self.bitmaps)]):
            if codes:
                groups.setdefault(tuple(self.bitmaps[index]), []).append(index)
        own = []
        for indices in groups.values():
            if len(indices) == 1:
                own.append(indices[0])
                continue
            ascii = [i for i in indices if any(0x20 < cp < 0x7F for cp in table[i])]
            symbols = [i for i in indices
                       if not any(unicodedata.category(chr(cp)).startswith('L') for cp in table[i])]
            for chosen in (ascii, symbols):
                if chosen:
                    own.append(chosen[0])
                    break
        return sorted(own)

    @staticmethod
    def _psf1_table(data, pos, count):
        table = []
        for _ in range(count):
            codes, in_seq = [], False
            while True:
                u, = struct.unpack_from('<H', data, pos)
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    in_seq = True  # combining sequences: not single code points
                elif not in_seq:
                    codes.append(u)
            table.append(codes)
        return table

    @staticmethod
    def _psf2_table(data, pos, count):
        table = []
        for _ in range(count):
            end = data.index(b'\xff', pos)
            entry = data[pos:end]
            pos = end + 1
            single = entry.split(b'\xfe')[0]
            table.append([ord(ch) for ch in single.decode('utf-8')])
        return table

    def cell(self, code):
        """The glyph's rows, or None when the font lacks the code point."""
        rows = self.glyphs.get(code)
        return list(rows) if rows is not None else None
