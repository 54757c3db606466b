// Pixel primitives that draw straight into video memory on the interpreter
// thread. Every pixel is clipped against the screen width and the total
// height of video memory, so the off-screen rows are reachable too.
#pragma once
#include <cstdint>

class Graphics {
public:
  // Coordinates are taken as unsigned 16-bit values: negative ones fall
  // outside, 65536 and more wrap around.
  static void setPixelSafe(int x, int y, uint32_t color);
  static void drawLine(int x1, int y1, int x2, int y2, uint32_t color);
  static void drawLineRgb(int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b);
  // Outline of w x h pixels; the interior is filled with `fill` unless it is 0.
  static void drawRect(int x, int y, int w, int h, uint32_t color, uint32_t fill);
  static void drawCircle(int x, int y, int r, uint32_t color, uint32_t fill);
};
