#include "overlay_alpha.h"
#include <assert.h>
#include <string.h>

enum division { DIV255_ROUND, DIV255_FLOOR, DIV256_ROUND, DIV256_FLOOR };

// Divides the weighted sum t0 = fg.c * a + bg.c * (255 - a) of one channel.
// ((t0 + 128) * 257) >> 16 equals ((t + (t >> 8)) >> 8) for t < 65536, which
// keeps the intermediate within 16 bits per channel.
static inline uint32_t divide(uint32_t t0, enum division d) {
  switch (d) {
  case DIV255_ROUND: { uint32_t t = t0 + 128; return (t + (t >> 8)) >> 8; }
  case DIV255_FLOOR: return t0 / 255;
  case DIV256_ROUND: return (t0 + 128) >> 8;
  default: return t0 >> 8;
  }
}

static inline uint32_t blend_pixel(uint32_t b, uint32_t f, enum division d) {
  uint32_t a = f >> 24, na = 255 - a;
  uint32_t r = divide((f & 0xFF) * a + (b & 0xFF) * na, d);
  uint32_t g = divide(((f >> 8) & 0xFF) * a + ((b >> 8) & 0xFF) * na, d);
  uint32_t bl = divide(((f >> 16) & 0xFF) * a + ((b >> 16) & 0xFF) * na, d);
  return r | (g << 8) | (bl << 16) | (b & 0xFF000000u);
}

static inline void blend8(const uint32_t *bg, const uint32_t *fg, uint32_t *out, enum division d) {
  for (int i = 0; i < 8; i++)
    out[i] = blend_pixel(bg[i], fg[i], d);
}

static inline void blend_rows(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int stride,
                              int rows, int width, int fg_stride, enum division d) {
  if (rows <= 0 || width <= 0)
    return;
  int whole = width & ~7, rest = width & 7;
  for (int y = 0; y < rows; y++) {
    const uint32_t *b = bg + (long)y * stride, *f = fg + (long)y * fg_stride;
    uint32_t *o = out + (long)y * stride;
    for (int x = 0; x < whole; x += 8)
      blend8(b + x, f + x, o + x, d);
    if (rest) {
      // The last group goes through scratch so that nothing beyond the row
      // is read or written.
      uint32_t sb[8] = {0}, sf[8] = {0}, so[8];
      memcpy(sb, b + whole, rest * 4);
      memcpy(sf, f + whole, rest * 4);
      blend8(sb, sf, so, d);
      memcpy(o + whole, so, rest * 4);
    }
  }
}

void overlay_alpha_stride_div255_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_ROUND);
}

void overlay_alpha_stride_div255_round_approx(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                              int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_ROUND);
}

void overlay_alpha_stride_div255_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV255_FLOOR);
}

void overlay_alpha_stride_div256_round(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV256_ROUND);
}

void overlay_alpha_stride_div256_floor(const uint32_t *bg, const uint32_t *fg, uint32_t *out,
                                       int stride, int rows, int width, int fg_stride) {
  blend_rows(bg, fg, out, stride, rows, width, fg_stride, DIV256_FLOOR);
}

void overlay_alpha_fast(const uint32_t *bg, const uint32_t *fg, uint32_t *out, int n) {
  assert(n % 8 == 0);
  for (int x = 0; x < n; x += 8)
    blend8(bg + x, fg + x, out + x, DIV255_ROUND);
}
