#include "graphics/bg_windows.h"
#include "startup.h"

#include <sys/time.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include "console.h"
#include "epigrams.h"
#include "messages.h"
#include "output.h"
#include "utf8.h"
#include "graphics/colorspace.h"
#include "screen/qv_conio.h"
#include "screen/screen_console.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "sdl/TKeyboard.h"
#include "sdl/sdlgfx.h"
#include "system/basic_config.h"
#include "system/user_files.h"

namespace {

// Legends of the keyboard overlay: cells ramped from white to the legend's
// colour, drawn on the render thread into the overlay picture.
void paint_legend(int x, int y, int w, int h, uint32_t c, uint32_t colour, uint32_t *buffer,
                  int pitch) {
  uint32_t ramp[256];
  tv_make_ramp(colour, 0xFFFFFFFF, ramp);
  tv_write_px_ex(x, y, w, h, c, buffer, pitch, ramp, 0xFFFFFFFF, TKeyboard::PICTURE_H);
}

void draw_overlay(SDL_Renderer *renderer, SDL_Rect *viewport) {
  TKeyboard::drawLayout(renderer, viewport);
}

void toggle_fullscreen() { disp.toggleFullscreen(); }

}  // namespace

void startup_display() {
  TKeyboard::legend_painter = paint_legend;
  TKeyboard::toggle_fullscreen = toggle_fullscreen;
  SDLGFX::overlay = draw_overlay;
  disp.begin(CONFIG.interlace, CONFIG.lowpass, CONFIG.tv_norm != 0, CONFIG.mode);
  disp.setColorSpace(CS_TRUECOLOR);
  csp.setColorSpace(CS_TRUECOLOR);
}

// The font chosen by the message language, 0 when it needs none.
static int language_font = 0;

namespace {

// What the background windows at the prompt need of the text screen; the
// text video layer's window has already moved when set_window is called.
const bg_text_hooks_t text_screen_hooks_table = {
    [](int *x, int *y) { *x = sc0.c_x(); *y = sc0.c_y(); },
    [](int x, int y) { sc0.locate(x, y); },
    [](int, int, int, int) {
      sc0.windowChanged();
      sc0.setFlags(sc0.getFlags() | TS_SCROLL);
    },
    [] { sc0.cls(); },
};

}  // namespace

void install_text_screen_hooks() { bg_text_hooks = text_screen_hooks_table; }

void startup_text_screen() {
  install_text_screen_hooks();
  cursor_color = CONFIG.cursor_color;
  sc0.init(256, CONFIG.tv_norm, CONFIG.mode - 1);
  sc0.reset_kbd(CONFIG.keyboard);
  con = &screen_console;
  language_font = qv_load_lang_resources(CONFIG.language);
  if (language_font < 0) {
    CONFIG.language = 0;
    language_font = 0;
  }
}

namespace {

// Decodes the logo (8-bit run-length PCX with a 256-colour palette at its
// end) into video memory at (x, y).
void draw_logo(int x0, int y0) {
  const uint8_t *p = logo_pcx;
  size_t size = logo_pcx_size;
  if (size < 128 + 769 || p[0] != 0x0A || p[2] != 1 || p[3] != 8 || p[65] != 1) return;
  int w = (p[8] | p[9] << 8) - (p[4] | p[5] << 8) + 1;
  int h = (p[10] | p[11] << 8) - (p[6] | p[7] << 8) + 1;
  int line = p[66] | p[67] << 8;
  const uint8_t *pal = p + size - 768;
  if (pal[-1] != 0x0C || w <= 0 || h <= 0 || line < w) return;
  uint32_t *vm = disp.pixels();
  int pitch = disp.pitch();
  if (!vm) return;
  const uint8_t *s = p + 128, *end = pal - 1;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < line;) {
      if (s >= end) return;
      int count = 1, v = *s++;
      if ((v & 0xC0) == 0xC0) {
        count = v & 0x3F;
        if (s >= end) return;
        v = *s++;
      }
      for (; count > 0 && x < line; count--, x++) {
        int px = x0 + x, py = y0 + y;
        if (x >= w || px < 0 || px >= disp.width() || py < 0 || py >= disp.height()) continue;
        vm[(size_t)py * pitch + px] = csp.colorFromRgb(pal[v * 3], pal[v * 3 + 1], pal[v * 3 + 2]);
      }
    }
  }
  disp.setPixelsChanged();
}

void colour(uint8_t r, uint8_t g, uint8_t b) { sc0.setColor(csp.colorFromRgb(r, g, b), theme_color(0)); }

}  // namespace

void startup_screen() {
  if (redirect_output_file < 0) {
    sc0.cls();
    sc0.locate(0, 0);
  }
  sc0.show_curs(false);
  csp.setColorConversion(0, 7, 2, 4, true);
  draw_logo(tv_get_gwidth() - LOGO_WIDTH, 0);
  csp.setColorSpace(CS_TRUECOLOR);
  qv_font(language_font > 0 ? language_font : 1);

  colour(72, 72, 72);
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  srand((uint32_t)(((uint64_t)tv.tv_sec * 1000000 + tv.tv_usec) * 160u));
  c_puts(epigrams[rand() % EPIGRAM_COUNT]);
  newline();
  colour(192, 0, 0);
  c_puts(product_name);
  qv_font(language_font > 0 ? language_font : CONFIG.font);

  colour(64, 64, 64);
  const char *platform = gettext("unknown/SDL");
  // Right-aligned by screen cells, one per code point, not by bytes.
  sc0.locate((int16_t)(sc0.getWidth() - utf8len(platform)), 7);
  c_puts(platform);
  sc0.locate((int16_t)(sc0.getWidth() - VERSION_TEXT_LENGTH), 8);
  c_puts(version_text);

  sc0.setColor(theme_color(1), theme_color(0));
  sc0.locate(0, 2);
  c_puts(gettext("unknown memory size\n"));
  c_puts(gettext("Directory "));
  char cwd[1024];
  if (getcwd(cwd, sizeof cwd)) c_puts(cwd);
  else c_puts(gettext("none"));
  newline();
}
