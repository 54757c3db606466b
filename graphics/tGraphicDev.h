// The text screen's graphics interface: pixel operations forwarded to the
// text video layer.
#pragma once
#include <cstdint>
#include "screen/tvutil.h"

// Forwards pixel drawing, scrolling and character output to the tv_ functions of the text video
// layer, with no clipping of its own. Its only state is a copy of the screen size, which reads 0
// until init has run.
class tGraphicDev {
public:
  // Copies the globals once: a later change of g_width or g_height shows only after another call.
  void init() {
    m_gwidth = g_width;
    m_gheight = g_height;
  }
  virtual uint16_t getGWidth() { return m_gwidth; }
  virtual uint16_t getGHeight() { return m_gheight; }
  virtual void pset(int16_t x, int16_t y, uint32_t color) { tv_pset(x, y, color); }
  virtual void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t color) {
    tv_line(x1, y1, x2, y2, color);
  }
  virtual void circle(int16_t x, int16_t y, int16_t r, uint32_t color, uint32_t fill) {
    tv_circle(x, y, r, color, fill);
  }
  virtual void rect(int16_t x, int16_t y, int16_t w, int16_t h, uint32_t color, uint32_t fill) {
    tv_rect(x, y, w, h, color, fill);
  }
  virtual void gscroll(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t direction) {
    tv_gscroll(x, y, w, h, direction);
  }
  virtual void set_gcursor(uint16_t x, uint16_t y) { tv_set_gcursor(x, y); }
  virtual void gputch(uint32_t c) { tv_write(c); }

protected:
  uint16_t m_gwidth = 0;
  uint16_t m_gheight = 0;
};
