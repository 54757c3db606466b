#include "disp_gfx.h"
#include <algorithm>
#include <cstdlib>
#include "colorspace.h"
#include "sdl/sdlgfx.h"

namespace {
// The target of one primitive: video memory of the display device.
struct Target {
  uint32_t *mem = disp.pixels();
  int pitch = disp.pitch();
  unsigned width = disp.width();
  unsigned total = disp.lastLine();

  ~Target() {
    if (mem)
      disp.setPixelsChanged();
  }

  void plot(int x, int y, uint32_t c) {
    uint16_t ux = (uint16_t)x, uy = (uint16_t)y;
    if (mem && ux < width && uy < total)
      mem[(size_t)uy * pitch + ux] = c;
  }

  // The pixels x0..x1 (either order) of row y, as a run of plot() calls
  // would draw them, without visiting the clipped ones.
  void span(int x0, int x1, int y, uint32_t c) {
    uint16_t uy = (uint16_t)y;
    if (!mem || uy >= total)
      return;
    long long a = std::min(x0, x1), b = std::max(x0, x1);
    // The start of a's 65536-wide period, without shifting a negative value.
    for (long long base = a & ~0xFFFFLL; base <= b; base += 65536) {
      long long lo = std::max(a, base), hi = std::min(b, base + (long long)width - 1);
      if (lo <= hi)
        std::fill_n(mem + (size_t)uy * pitch + (lo - base), hi - lo + 1, c);
    }
  }

  // Bresenham over all octants, both ends included. Sixteen-bit inputs keep
  // every walk below 65536 steps.
  void line(int x1, int y1, int x2, int y2, uint32_t c) {
    int dx = abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = (dx > dy ? dx : -dy) / 2;
    for (;;) {
      plot(x1, y1, c);
      if (x1 == x2 && y1 == y2)
        break;
      int e = err;
      if (e > -dx) {
        err -= dy;
        x1 += sx;
      }
      if (e < dy) {
        err += dx;
        y1 += sy;
      }
    }
  }
};

// Coordinates wrap like the clip rule's unsigned 16-bit view, which keeps
// lines, rectangles and circles bounded whatever the caller passes.
inline int c16(int v) { return (int16_t)v; }
}  // namespace

void Graphics::setPixelSafe(int x, int y, uint32_t color) {
  Target().plot(x, y, color);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2, uint32_t color) {
  Target().line(c16(x1), c16(y1), c16(x2), c16(y2), color);
}

void Graphics::drawLineRgb(int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b) {
  drawLine(x1, y1, x2, y2, csp.colorFromRgb(r, g, b));
}

void Graphics::drawRect(int x, int y, int w, int h, uint32_t color, uint32_t fill) {
  x = c16(x);
  y = c16(y);
  w = c16(w);
  h = c16(h);
  Target t;
  if (w == 1 && h == 1) {
    t.plot(x, y, color);
  } else if (w == 1 || h == 1) {
    t.line(x, y, x + w - 1, y + h - 1, color);
  } else {
    t.line(x, y, x + w - 1, y, color);
    t.line(x, y + h - 1, x + w - 1, y + h - 1, color);
    if (h > 2) {
      t.line(x, y + 1, x, y + h - 2, color);
      t.line(x + w - 1, y + 1, x + w - 1, y + h - 2, color);
    }
  }
  if (fill && w > 2)
    for (int row = y + 1; row < y + h - 1; row++)
      t.span(x + 1, x + w - 2, row, fill);
}

void Graphics::drawCircle(int x0, int y0, int r, uint32_t color, uint32_t fill) {
  x0 = c16(x0);
  y0 = c16(y0);
  r = c16(r);
  Target t;
  if (fill)
    t.span(x0 - r, x0 + r, y0, fill);
  t.plot(x0, y0 + r, color);
  t.plot(x0, y0 - r, color);
  t.plot(x0 + r, y0, color);
  t.plot(x0 - r, y0, color);
  if (r < 2)
    return;
  int dec = 1 - r, ddx = 1, ddy = -2 * r;
  int y = r, prev_y = r;
  for (int x = 1;; x++) {
    bool stepped = false;
    if (dec >= 0) {
      y--;
      stepped = true;
    }
    if (fill) {
      if (y != prev_y) {
        t.span(x0 - x, x0 + x, y0 + y, fill);
        t.span(x0 - x, x0 + x, y0 - y, fill);
      }
      if (x != y) {
        t.span(x0 - y, x0 + y, y0 + x, fill);
        t.span(x0 - y, x0 + y, y0 - x, fill);
      }
      prev_y = y;
    }
    t.plot(x0 + x, y0 + y, color);
    t.plot(x0 - x, y0 + y, color);
    t.plot(x0 + x, y0 - y, color);
    t.plot(x0 - x, y0 - y, color);
    t.plot(x0 + y, y0 + x, color);
    t.plot(x0 - y, y0 + x, color);
    t.plot(x0 + y, y0 - x, color);
    t.plot(x0 - y, y0 - x, color);
    if (stepped) {
      dec += ddx + ddy + 4;
      ddy += 2;
    } else {
      dec += ddx + 2;
    }
    ddx += 2;
    if (x + 1 >= y)
      break;
  }
}
