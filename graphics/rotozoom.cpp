#include "rotozoom.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Pictures beyond this many pixels on a side or in all are refused: a
// zoom factor from a program can be any double.
static const int64_t max_side = 32768;
static const int64_t max_pixels = (int64_t)1 << 26;

static bool size_allowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= max_side && h <= max_side && w * h <= max_pixels;
}

rz_surface_t *rz_new(int w, int h) {
  rz_surface_t *s = (rz_surface_t *)calloc(1, sizeof(rz_surface_t));
  if (!s)
    return nullptr;
  if (!rz_reserve(s, w, h)) {
    free(s);
    return nullptr;
  }
  memset(s->pixels, 0, (size_t)w * h * 4);
  return s;
}

static void make_empty(rz_surface_t *dst) {
  dst->w = dst->h = dst->pitch = 0;
}

bool rz_reserve(rz_surface_t *dst, int w, int h) {
  if (!size_allowed(w, h)) {
    make_empty(dst);
    return false;
  }
  size_t need = (size_t)w * h;
  // A buffer left from a much larger picture is given back rather than
  // kept for as long as the picture stays small.
  bool too_large = dst->capacity > 4 * need && dst->capacity > ((size_t)1 << 16);
  if (!dst->pixels || !dst->owns || dst->capacity < need || too_large) {
    if (dst->owns)
      free(dst->pixels);
    dst->pixels = (uint32_t *)malloc(need * 4);
    dst->owns = true;
    dst->capacity = dst->pixels ? need : 0;
    if (!dst->pixels) {
      make_empty(dst);
      return false;
    }
  }
  dst->w = w;
  dst->h = h;
  dst->pitch = w * 4;
  dst->key = 0xFFFFFFFF;
  return true;
}

static inline const uint32_t *row_of(const rz_surface_t *s, int y) {
  return (const uint32_t *)((const uint8_t *)s->pixels + (size_t)y * s->pitch);
}

// Division rounding toward minus and plus infinity, b not 0.
static inline int64_t div_floor(int64_t a, int64_t b) {
  int64_t q = a / b;
  return q - ((a % b != 0) && ((a < 0) != (b < 0)));
}
static inline int64_t div_ceil(int64_t a, int64_t b) { return -div_floor(-a, b); }

// Narrows lo..hi to the steps i for which 0 <= start + step * i <= max.
static void span(int64_t start, int64_t step, int64_t max, int64_t &lo, int64_t &hi) {
  if (step == 0) {
    if (start < 0 || start > max)
      hi = lo - 1;
    return;
  }
  int64_t first = step > 0 ? div_ceil(-start, step) : div_ceil(max - start, step);
  int64_t last = step > 0 ? div_floor(max - start, step) : div_floor(-start, step);
  lo = std::max(lo, first);
  hi = std::min(hi, last);
}

// Rotation: each destination pixel walks back into the source in 16.16
// fixed point; zx scales both axes.
static bool rotate(const rz_surface_t *src, double angle, double zx, bool flipx, bool flipy,
                   rz_surface_t *dst) {
  double r = angle * M_PI / 180.0;
  double s = sin(r) * zx, c = cos(r) * zx;
  double x = src->w / 2, y = src->h / 2;
  double hw = std::max({fabs(c * x + s * y), fabs(c * x - s * y), fabs(-c * x + s * y),
                        fabs(-c * x - s * y)});
  double hh = std::max({fabs(s * x + c * y), fabs(s * x - c * y), fabs(-s * x + c * y),
                        fabs(-s * x - c * y)});
  hw = std::max(ceil(hw), 1.0);
  hh = std::max(ceil(hh), 1.0);
  if (hw > max_side / 2 || hh > max_side / 2) {
    make_empty(dst);
    return false;
  }
  int half_w = (int)hw, half_h = (int)hh;
  if (!rz_reserve(dst, 2 * half_w, 2 * half_h))
    return false;
  // A keyed source shows its key where no source pixel lands; else such
  // pixels are transparent.
  const uint32_t empty = src->key != 0xFFFFFFFF ? src->key : 0;
  double zoominv = 65536.0 / (zx * zx);
  // 64-bit steps: the 16.16 values of large pictures do not fit 32 bits.
  int64_t isin = (int64_t)(s * zoominv), icos = (int64_t)(c * zoominv);
  int64_t cx = (int64_t)half_w * 65536 + (int64_t)(src->w - 2 * half_w) * 32768;
  int64_t cy = (int64_t)half_h * 65536 + (int64_t)(src->h - 2 * half_h) * 32768;
  const int64_t u_max = ((int64_t)src->w << 16) - 1, v_max = ((int64_t)src->h << 16) - 1;
  for (int dy = 0; dy < dst->h; dy++) {
    int64_t sdx = cx + icos * (0 - half_w) - isin * (dy - half_h);
    int64_t sdy = cy + isin * (0 - half_w) + icos * (dy - half_h);
    uint32_t *out = dst->pixels + (size_t)dy * dst->w;
    // The columns whose source position lies inside the source, found
    // once per row so that the walk needs no test per pixel.
    int64_t lo = 0, hi = dst->w - 1;
    span(sdx, icos, u_max, lo, hi);
    span(sdy, isin, v_max, lo, hi);
    if (lo > hi) {
      std::fill_n(out, dst->w, empty);
      continue;
    }
    std::fill_n(out, lo, empty);
    std::fill_n(out + hi + 1, dst->w - 1 - hi, empty);
    sdx += icos * lo;
    sdy += isin * lo;
    for (int64_t dx = lo; dx <= hi; dx++, sdx += icos, sdy += isin) {
      int64_t u = sdx >> 16, v = sdy >> 16;
      if (flipx)
        u = src->w - 1 - u;
      if (flipy)
        v = src->h - 1 - v;
      out[dx] = row_of(src, (int)v)[u];
    }
  }
  return true;
}

// Source offsets of each destination column or row: a 16.16 accumulator
// keeps its fraction and moves the source position by its integer part.
static void steps(int src_size, int dst_size, bool flip, std::vector<int> &pos) {
  pos.resize(dst_size);
  int st = (int)(65536.0 * (float)src_size / (float)dst_size);
  int acc = 0, p = 0;
  for (int i = 0; i < dst_size; i++) {
    int clamped = std::min(std::max(p, 0), src_size - 1);
    pos[i] = flip ? src_size - 1 - clamped : clamped;
    acc = (acc & 0xFFFF) + st;
    p += acc >> 16;
  }
}

static bool zoom(const rz_surface_t *src, double zx, double zy, bool flipx, bool flipy,
                 rz_surface_t *dst) {
  double fw = std::max(floor(src->w * zx), 1.0), fh = std::max(floor(src->h * zy), 1.0);
  if (fw > max_side || fh > max_side) {
    make_empty(dst);
    return false;
  }
  if (!rz_reserve(dst, (int)fw, (int)fh))
    return false;
  // Kept from picture to picture of the same thread, so that they grow
  // only with the pictures.
  static thread_local std::vector<int> cols, rows;
  steps(src->w, dst->w, flipx, cols);
  steps(src->h, dst->h, flipy, rows);
  for (int y = 0; y < dst->h; y++) {
    const uint32_t *in = row_of(src, rows[y]);
    uint32_t *out = dst->pixels + (size_t)y * dst->w;
    for (int x = 0; x < dst->w; x++)
      out[x] = in[cols[x]];
  }
  return true;
}

bool rotozoomInto(const rz_surface_t *src, double angle, double zoom_x, double zoom_y,
                  rz_surface_t *dst) {
  if (!src || !src->pixels || src->w <= 0 || src->h <= 0) {
    make_empty(dst);
    return false;
  }
  bool flipx = zoom_x < 0, flipy = zoom_y < 0;
  double zx = std::max(fabs(zoom_x), 0.001), zy = std::max(fabs(zoom_y), 0.001);
  // NaN factors and angles would make every size and step meaningless.
  if (std::isnan(zx) || std::isnan(zy) || !std::isfinite(angle)) {
    make_empty(dst);
    return false;
  }
  return fabs(angle) > 0.001 ? rotate(src, angle, zx, flipx, flipy, dst)
                             : zoom(src, zx, zy, flipx, flipy, dst);
}

rz_surface_t *rotozoomSurfaceXY(const rz_surface_t *src, double angle, double zoom_x,
                                double zoom_y, int smooth) {
  (void)smooth;
  rz_surface_t *dst = (rz_surface_t *)calloc(1, sizeof(rz_surface_t));
  if (dst && !rotozoomInto(src, angle, zoom_x, zoom_y, dst)) {
    rz_free(dst);
    return nullptr;
  }
  return dst;
}
