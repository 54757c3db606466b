// Rectangle copies and fills in video memory, on the interpreter thread.
#include "sdlgfx.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "alpha-lib/overlay_alpha.h"

namespace {
// A copy of w x h pixels from (sx, sy) to (dx, dy), cut to what lies inside
// video memory at both ends. Arithmetic in 64 bits so that coordinates near
// the integer limits cannot wrap into the surface.
struct Span {
  int sx, sy, dx, dy, w, h;
};

bool clip_span(long long sx, long long sy, long long dx, long long dy, long long w, long long h,
               int W, int T, Span *out) {
  if (w <= 0 || h <= 0)
    return false;
  long long cut = std::max(-sx, -dx);
  if (cut > 0) {
    sx += cut;
    dx += cut;
    w -= cut;
  }
  cut = std::max(-sy, -dy);
  if (cut > 0) {
    sy += cut;
    dy += cut;
    h -= cut;
  }
  w = std::min({w, (long long)W - sx, (long long)W - dx});
  h = std::min({h, (long long)T - sy, (long long)T - dy});
  if (w <= 0 || h <= 0)
    return false;
  *out = Span{(int)sx, (int)sy, (int)dx, (int)dy, (int)w, (int)h};
  return true;
}
}  // namespace

// Calls row(dst, src) for each row of the span; rows run bottom-up when the
// target lies lower, so that no source row is overwritten before it is read.
template <typename F> static void each_row(uint32_t *mem, int pitch, const Span &s, F row) {
  bool upward = s.sy < s.dy;
  for (int i = 0; i < s.h; i++) {
    int r = upward ? s.h - 1 - i : i;
    row(mem + (size_t)(s.dy + r) * pitch + s.dx, mem + (size_t)(s.sy + r) * pitch + s.sx);
  }
}

void SDLGFX::blitRect(int sx, int sy, int dx, int dy, int w, int h) {
  Span s;
  uint32_t *mem = pixels();
  if (!mem || !clip_span(sx, sy, dx, dy, w, h, m_width, m_last_line, &s))
    return;
  // memmove keeps a row that overlaps itself intact.
  each_row(mem, pitch(), s,
           [&](uint32_t *dst, const uint32_t *src) { memmove(dst, src, (size_t)s.w * 4); });
  setPixelsChanged();
}

void SDLGFX::blitRectAlpha(int sx, int sy, int dx, int dy, int w, int h) {
  Span s;
  uint32_t *mem = pixels();
  if (!mem || !clip_span(sx, sy, dx, dy, w, h, m_width, m_last_line, &s))
    return;
  // Within one row the blend reads the source while it writes the target,
  // so a row that overlaps itself is blended from a copy.
  bool same_rows = s.sy == s.dy && std::abs(s.sx - s.dx) < s.w;
  std::vector<uint32_t> copy(same_rows ? s.w : 0);
  each_row(mem, pitch(), s, [&](uint32_t *dst, const uint32_t *src) {
    if (same_rows) {
      memcpy(copy.data(), src, (size_t)s.w * 4);
      src = copy.data();
    }
    overlay_alpha_stride_div255_round_approx(dst, src, dst, s.w, 1, s.w, s.w);
  });
  setPixelsChanged();
}

void SDLGFX::fillRect(int x1, int y1, int x2, int y2, uint32_t color) {
  uint32_t *mem = pixels();
  if (!mem)
    return;
  // Signed 16-bit coordinates, corners (x1, y1) inclusive and (x2, y2)
  // exclusive, clipped to video memory.
  int16_t ax = (int16_t)x1, ay = (int16_t)y1, bx = (int16_t)x2, by = (int16_t)y2;
  int l = std::max<int>(ax, 0), t = std::max<int>(ay, 0);
  int r = std::min<int>(bx, m_width), b = std::min<int>(by, (int)m_last_line);
  if (l >= r || t >= b)
    return;
  int p = pitch();
  for (int y = t; y < b; y++)
    std::fill_n(mem + (size_t)y * p + l, r - l, color);
  setPixelsChanged();
}

bool SDLGFX::copyComposition(int x, int y, int w, int h, uint32_t *out) {
  if (!m_composite || x < 0 || y < 0 || w < 0 || h < 0 || (long)x + w > m_composite->w ||
      (long)y + h > m_composite->h)
    return false;
  if (m_frame_lock)
    SDL_LockMutex(m_frame_lock);
  const uint32_t *comp = (const uint32_t *)m_composite->pixels;
  int p = m_composite->pitch / 4;
  for (int r = 0; r < h; r++)
    memcpy(out + (size_t)r * w, comp + (size_t)(y + r) * p + x, (size_t)w * 4);
  if (m_frame_lock)
    SDL_UnlockMutex(m_frame_lock);
  return true;
}
