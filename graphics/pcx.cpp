/*
 * Decodes PCX pictures from a byte source and plots the wanted part into video memory, row by row.
 * drpcx_load checks the header, unpacks rows with Rle and draws through Graphics::setPixelSafe.
 * The source is a callback that also reports or sets its position when given DRPCX_TELL or
 * DRPCX_SEEK as destination. One callback here reads the global pcx_file, which must be opened
 * first, the other a memory block. A picture with one 8-bit plane is unpacked twice, because its
 * palette lies behind the image data.
 */
#include "pcx.h"
#include <cstring>
#include <vector>
#include "colorspace.h"
#include "disp_gfx.h"

FILE *pcx_file;

size_t read_pcx_file(void *state, void *dst, size_t len) {
  (void)state;
  if (!pcx_file)
    return (size_t)-1;
  if (dst == DRPCX_TELL)
    return (size_t)ftell(pcx_file);
  // A seek carries its target in len and returns it on success; (size_t)-1 means failure.
  if (dst == DRPCX_SEEK)
    return fseek(pcx_file, (long)len, SEEK_SET) == 0 ? len : (size_t)-1;
  return fread(dst, 1, len, pcx_file);
}

size_t read_image_bytes(void *state, void *dst, size_t len) {
  image_bytes_t *m = (image_bytes_t *)state;
  if (dst == DRPCX_TELL)
    return m->pos;
  if (dst == DRPCX_SEEK) {
    // Keeps pos at or below size. The read below subtracts the two as unsigned values, and a
    // larger pos would wrap to a huge length.
    m->pos = len > m->size ? m->size : len;
    return m->pos;
  }
  size_t n = m->size - m->pos < len ? m->size - m->pos : len;
  memcpy(dst, m->data + m->pos, n);
  m->pos += n;
  return n;
}

namespace {
// The 16 standard CGA colours as red, green, blue.
const uint8_t cga[16][3] = {
  {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
  {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
  {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
  {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Run-length data: a byte of 192 or more repeats the next byte by its low
// six bits; runs carry on across the ends of rows.
struct Rle {
  drpcx_read_proc read = nullptr;
  void *state = nullptr;
  int count = 0;
  uint8_t value = 0;
  uint8_t buf[4096];
  size_t have = 0, at = 0;
  bool eof = false;

  bool byte(uint8_t &b) {
    if (at == have) {
      if (eof)
        return false;
      have = read(state, buf, sizeof buf);
      at = 0;
      // No bytes and the error value both end the data. Resetting have keeps it equal to at, so
      // later calls stop at the eof test.
      if (have == 0 || have == (size_t)-1) {
        have = 0;
        eof = true;
        return false;
      }
    }
    b = buf[at++];
    return true;
  }
  bool row(uint8_t *out, size_t n) {
    for (size_t i = 0; i < n; i++) {
      if (count == 0) {
        uint8_t b;
        if (!byte(b))
          return false;
        if (b >= 192) {
          // The bytes 197, 32 yield five times 32. A pixel byte of 192 or more has to be written
          // as a run, such as 193, 255 for a single 255.
          count = b & 63;
          if (!byte(value))
            return false;
          // A run of zero uses up its value byte but yields nothing, so the output position must
          // stay. At i = 0 the unsigned decrement wraps and the loop's increment brings it back to
          // 0.
          if (count == 0) {
            i--;
            continue;
          }
        } else {
          count = 1;
          value = b;
        }
      }
      out[i] = value;
      count--;
    }
    return true;
  }
};

uint16_t le16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
}  // namespace

bool drpcx_load(drpcx_read_proc read, void *state, int flipped, int *w_out, int *h_out,
                int *components, int desired_components, int dst_x, int dst_y, int off_x,
                int off_y, int width, int height, uint32_t key) {
  if (flipped || desired_components || off_x < 0 || off_y < 0)
    return false;
  uint8_t head[128];
  // The source must stand at the start of the file; afterwards it is at the first byte of image
  // data.
  if (read(state, head, 128) != 128)
    return false;
  int bpp = head[3], planes = head[65], bpl = le16(head + 66);
  if (head[0] != 10 || head[2] != 1)
    return false;
  int pw = le16(head + 8) - le16(head + 4) + 1, ph = le16(head + 10) - le16(head + 6) + 1;
  bool form_8_1 = bpp == 8 && planes == 1, form_8_rgb = bpp == 8 && (planes == 3 || planes == 4);
  bool form_1_1 = bpp == 1 && planes == 1, form_1_n = bpp == 1 && planes >= 2 && planes <= 4;
  bool form_2_1 = bpp == 2 && planes == 1;
  if (!(form_8_1 || form_8_rgb || form_1_1 || form_1_n || form_2_1))
    return false;
  // A line shorter than the picture's width would leave pixels without
  // data to come from.
  if (pw <= 0 || ph <= 0 || (long)bpl * 8 < (long)pw * bpp)
    return false;
  if (w_out)
    *w_out = pw;
  if (h_out)
    *h_out = ph;
  if (components)
    *components = form_8_rgb && planes == 4 ? 4 : 3;
  // 0 asks for the full extent. The loops below also stop at the picture's edge, so a larger area
  // is cut.
  if (width == 0)
    width = pw;
  if (height == 0)
    height = ph;

  // A row holds its planes one after another, bpl bytes each. The width check above keeps each
  // pixel inside its plane: 10 pixels of 1 bit need a bpl of at least 2.
  size_t line = (size_t)planes * bpl;
  std::vector<uint8_t> row(line);
  uint32_t palette[256];
  bool have_palette = false;
  if (form_8_1) {
    // The 256-colour palette follows the image data: read through it and
    // come back.
    size_t start = read(state, DRPCX_TELL, 0);
    Rle skip;
    skip.read = read;
    skip.state = state;
    bool whole = true;
    for (int y = 0; y < ph && whole; y++)
      whole = skip.row(row.data(), line);
    if (whole) {
      uint8_t tail[769];
      // Rle reads ahead, so its unread bytes are taken off the position. With 5000 bytes of image
      // data and the palette at the end of the file, the source stands at 5897 with 769 bytes
      // unread, giving 5128 = 128 + 5000.
      size_t pos = read(state, DRPCX_TELL, 0) - (skip.have - skip.at);
      read(state, DRPCX_SEEK, pos);
      if (read(state, tail, 769) == 769 && tail[0] == 12) {
        for (int i = 0; i < 256; i++)
          palette[i] = csp.indexedColorFromRgb(tail[1 + 3 * i], tail[2 + 3 * i], tail[3 + 3 * i]);
        have_palette = true;
      }
    }
    // The second pass starts over with a fresh Rle, since skip holds bytes from further on.
    read(state, DRPCX_SEEK, start);
  }

  Rle rle;
  rle.read = read;
  rle.state = state;
  // Rows above off_y must be unpacked too, as runs can cross rows and nothing tells where a row
  // starts. Data missing below the last wanted row does not fail the load.
  for (int y = 0; y < ph && y < off_y + height; y++) {
    // Rows drawn before the data ran out stay in video memory.
    if (!rle.row(row.data(), line))
      return false;
    if (y < off_y)
      continue;
    int vy = (dst_y + (y - off_y)) & 0xFFFF;
    for (int x = off_x; x < pw && x < off_x + width; x++) {
      uint32_t c;
      if (form_8_1) {
        c = have_palette ? palette[row[x]] : (uint32_t)(row[x] >> 4);
      } else if (form_8_rgb) {
        uint8_t r = row[x], g = row[bpl + x], b = row[2 * bpl + x];
        c = key ? csp.colorFromRgb(r, g, b) : csp.indexedColorFromRgb(r, g, b);
      } else if (form_1_1) {
        c = row[x >> 3] & (0x80 >> (x & 7)) ? 15 : 0;
      } else if (form_1_n) {
        // Plane 0 gives the lowest bit. For x = 10 the mask is 0x20 in byte 1 of each plane; set
        // in planes 0 and 2 it gives index 5, whose colour is at header bytes 31 to 33.
        int index = 0;
        for (int p = 0; p < planes; p++)
          if (row[p * bpl + (x >> 3)] & (0x80 >> (x & 7)))
            index |= 1 << p;
        const uint8_t *e = head + 16 + 3 * index;
        c = csp.colorFromRgb(e[0], e[1], e[2]);
      } else {
        // Four pixels share a byte, leftmost in the top bits: x = 5 takes byte 1 shifted right by
        // 4. Value 0 uses the header's background colour; value 3 with both bits of head[19] set
        // gives 6 + 1 + 8 = 15, the highest possible.
        int v = (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        int n = v == 0 ? head[16] >> 4
                       : 2 * v + (head[19] >> 6 & 1) + 8 * (head[19] >> 5 & 1);
        c = csp.colorFromRgb(cga[n & 15][0], cga[n & 15][1], cga[n & 15][2]);
      }
      // A key of 0 turns the test off; a match leaves the pixel already in video memory.
      if (key && c == key)
        continue;
      Graphics::setPixelSafe((dst_x + (x - off_x)) & 0xFFFF, vy, csp.fromIndexed(c));
    }
  }
  return true;
}
