#include "graphics/qv_video.h"

#include <algorithm>
#include <cstdint>
#include "error.h"
#include "events.h"
#include "graphics/colorspace.h"
#include "graphics/disp_gfx.h"
#include "screen/basic_video.h"
#include "screen/qv_conio.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "sdl/sdlgfx.h"
#include "system/basic_config.h"

// The background engine's window shrink at the prompt remembers windows to
// restore; a mode change drops that.  The reference is weak so that the
// display works without the engine's statements linked in.
void bg_windows_drop(bool text_only) __attribute__((weak));

namespace {

// The mode last set through qv_screen; none at start.
int last_screen_mode = -1;

int clamp_byte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The text screen afresh on the current video memory, in the configured
// font, cleared, cursor home and hidden.
void text_screen_afresh() {
  sc0.init(256, 0, 0);
  if (CONFIG.font < tv_font_count()) {
    sc0.setFontByIndex(CONFIG.font);
    sc0.forget();
  }
  qv_window_off();
  sc0.locate(0, 0);
  sc0.cls();
  sc0.show_curs(false);
}

// Both copies check alike and clip the rectangle to video memory; a
// negative destination cuts off what would land outside.
int blit(int sx, int sy, int dx, int dy, int w, int h, bool alpha) {
  int W = disp.width(), T = disp.lastLine();
  if ((unsigned)sx >= (unsigned)W) { E_VALUE(0, W - 1); return -1; }
  if (sy < 0 || sy >= T) { E_VALUE(0, T - 1); return -1; }
  if ((unsigned)w > (unsigned)W) { E_VALUE(0, W); return -1; }
  if (h < 0 || h > T) { E_VALUE(0, T); return -1; }
  if (!disp.pixels()) return 0;
  // Wide arithmetic: destinations may lie anywhere in the int range.
  int64_t cw = w, ch = h, ddx = dx, ddy = dy;
  if (sx + cw >= W) cw = W - sx;
  if (cw + ddx < W) cw += std::min<int64_t>(ddx, 0);
  else cw = W - std::max<int64_t>(ddx, 0);
  if (cw <= 0) return 0;
  ch = std::min<int64_t>(ch, T - sy) + std::min<int64_t>(ddy, 0);
  if (ch + std::max<int64_t>(ddy, 0) >= T) ch = T - std::max<int64_t>(ddy, 0);
  if (ch <= 0) return 0;
  int fx = (int)(sx - std::min<int64_t>(ddx, 0)), fy = (int)(sy - std::min<int64_t>(ddy, 0));
  int tx = (int)std::max<int64_t>(ddx, 0), ty = (int)std::max<int64_t>(ddy, 0);
  if (alpha) disp.blitRectAlpha(fx, fy, tx, ty, (int)cw, (int)ch);
  else disp.blitRect(fx, fy, tx, ty, (int)cw, (int)ch);
  return 0;
}

}  // namespace

extern "C" {

int qv_screen(int index) {
  if (bg_windows_drop) bg_windows_drop(false);
  if ((unsigned)index >= SDL_SCREEN_MODES) {
    E_VALUE(1, SDL_SCREEN_MODES);
    return -1;
  }
  disp.reset();
  screen_putch_enable_ansi_mode = false;
  if (index == last_screen_mode) {
    // Same mode: video memory and the scaling stay.
    text_screen_afresh();
    return 0;
  }
  if (!disp.setMode(index)) return -1;
  sc0.end();
  last_screen_mode = index;
  text_screen_afresh();
  sc0.draw_cls_curs();
  sc0.refresh();
  return 0;
}

int qv_palette(int space, int hue, int saturation, int value, int grey) {
  if (space < 0 || space > 2) { E_VALUE(0, 2); return -1; }
  for (int w : {hue, saturation, value})
    if (w < -1 || w > 7) { E_VALUE(-1, 7); return -1; }
  disp.setColorSpace(space);
  // True colour has no palette whose search the weights could steer.
  if (hue != -1 && space != CS_TRUECOLOR)
    csp.setColorConversion(space, hue, saturation, value, grey != 0);
  return 0;
}

int qv_border(int a, int b, int x, int w) {
  int W = disp.width();
  if (b < 0 || b > 255) { E_VALUE(0, 255); return -1; }
  if (a < 0 || a > 153) { E_VALUE(0, 153); return -1; }
  if (x < -1 || x > W) { E_VALUE(-1, W); return -1; }
  if (w < -1 || w > W - x) { E_VALUE(-1, W - x); return -1; }
  if (x == -1) {
    x = 0;
    w = W;
  }
  disp.setBorder(a, b, x, w);
  return 0;
}

uint32_t qv_vsync(uint32_t frame) {
  uint32_t target = frame ? frame : disp.frame() + 1;
  // Without a renderer no render thread counts frames: nothing to wait for.
  if (!sdl_renderer) return disp.frame();
  while (disp.frame() < target) {
    int r = qv_process_events_wait();
    if (r) return (uint32_t)r;
  }
  return disp.frame();
}

uint32_t qv_frame(void) { return disp.frame(); }

uint32_t qv_rgb_indexed(int r, int g, int b) {
  return csp.indexedColorFromRgb(clamp_byte(r), clamp_byte(g), clamp_byte(b));
}

uint32_t qv_rgb(int r, int g, int b) {
  return csp.colorFromRgb(clamp_byte(r), clamp_byte(g), clamp_byte(b));
}

uint32_t qv_rgb_from_indexed(uint32_t c) { return csp.fromIndexed(c); }

void qv_color(uint32_t fg, uint32_t bg) { sc0.setColor(fg, bg); }
void qv_cursor_color(uint32_t c) { cursor_color = c; }
uint32_t qv_get_fg_color(void) { return fg_color; }
uint32_t qv_get_bg_color(void) { return bg_color; }

int qv_psize_width(void) { return disp.width(); }
int qv_psize_height(void) { return disp.height(); }
int qv_psize_lastline(void) { return disp.lastLine(); }

int qv_gscroll(int x1, int y1, int x2, int y2, int direction) {
  if (x1 < 0 || y1 < 0 || x2 <= x1 || x2 >= disp.width() || y2 <= y1 ||
      y2 >= disp.lastLine()) {
    err = ERR_VALUE;
    err_expected = nullptr;
    return -1;
  }
  if (direction < 0 || direction > 3) direction = 0;
  tv_gscroll(x1, y1, x2 - x1 + 1, y2 - y1 + 1, direction);
  return 0;
}

uint32_t qv_point(int x, int y) {
  if (x < 0 || x >= disp.width()) { E_VALUE(0, disp.width() - 1); return 0; }
  if (y < 0 || y >= disp.lastLine()) { E_VALUE(0, disp.lastLine() - 1); return 0; }
  const uint32_t *px = disp.pixels();
  return px ? px[(size_t)y * disp.pitch() + x] : 0;
}

void qv_pset(int x, int y, uint32_t c) { Graphics::setPixelSafe(x, y, c); }

void qv_line(int x1, int y1, int x2, int y2, uint32_t c) {
  Graphics::drawLine(x1, y1, x2, y2, c ? c : fg_color);
}

void qv_circle(int x, int y, int r, uint32_t c, uint32_t fill) {
  // The primitive sees radii modulo 65536, so the magnitude of INT_MIN
  // may wrap harmlessly.
  Graphics::drawCircle(x, y, (int)(r < 0 ? 0u - (unsigned)r : (unsigned)r), c, fill);
}

void qv_rect(int x1, int y1, int x2, int y2, uint32_t c, uint32_t fill) {
  Graphics::drawRect(x1, y1, (int)((unsigned)x2 - (unsigned)x1 + 1u),
                     (int)((unsigned)y2 - (unsigned)y1 + 1u), c, fill);
}

int qv_blit(int sx, int sy, int dx, int dy, int w, int h) {
  return blit(sx, sy, dx, dy, w, h, false);
}

int qv_blit_alpha(int sx, int sy, int dx, int dy, int w, int h) {
  return blit(sx, sy, dx, dy, w, h, true);
}

int qv_mode_from_size(int *w, int *h) { return disp.modeFromSize(*w, *h); }

int qv_mode_size(int index, int *w, int *h) {
  if (index < 0 || index >= SDL_SCREEN_MODES) {
    E_VALUE(0, SDL_SCREEN_MODES - 1);
    return -1;
  }
  disp.modeSize(index, *w, *h);
  return 0;
}

int qv_num_modes(void) { return SDL_SCREEN_MODES; }

}  // extern "C"
