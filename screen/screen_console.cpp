/*
 * Passes the interpreter's console calls on to the text screen sc0 and to the host's event pump.
 * Characters go out through video_putch, while keys, cursor moves and line editing go straight to
 * sc0. Colours arrive as theme numbers and become pixel values from the settings on the way.
 */
#include "screen/screen_console.h"

#include <cstdlib>
#include <cstring>
#include "graphics/colorspace.h"
#include "screen/basic_video.h"
#include "screen/tTVscreen.h"
#include "sdl/host.h"
#include "system/basic_config.h"

ScreenConsole screen_console;

uint32_t theme_color(int n) {
  if (n < 0 || n >= CONFIG_COLS) return 0;
  return csp.colorFromRgb(CONFIG.color[n].r, CONFIG.color[n].g, CONFIG.color[n].b);
}

void ScreenConsole::putch(int c) { video_putch(c, false); }
void ScreenConsole::newLine() { sc0.newLine(); }
int ScreenConsole::get_ch() { return sc0.get_ch(false); }

char *ScreenConsole::editLine(int &rows) {
  for (;;) {
    // edit returns a uint8_t one above the row count, so 255 rows would come back as 0.
    uint8_t r = sc0.edit();
    char *text = sc0.takeEditBuffer();
    if (r == 0) {
      // Nothing was entered (the row count wrapped): read again.
      free(text);
      continue;
    }
    rows = r;
    // The caller gets a heap string in either case and can free it without a null check.
    return text ? text : strdup("");
  }
}

int ScreenConsole::x() { return sc0.c_x(); }
int ScreenConsole::y() { return sc0.c_y(); }
void ScreenConsole::locate(int x, int y) { sc0.locate((int16_t)x, (int16_t)y); }
int ScreenConsole::width() { return sc0.getWidth(); }
void ScreenConsole::cls() { sc0.cls(); }
void ScreenConsole::refresh() { sc0.refresh(); }
void ScreenConsole::backspace() { video_putch(8); }
void ScreenConsole::show_curs(bool on) { sc0.show_curs(on); }

void ScreenConsole::setColor(int fg, int bg) {
  // The base class is given the theme numbers, the text screen the pixel values made from them.
  Console::setColor(fg, bg);
  sc0.setColor(theme_color(fg), theme_color(bg));
}

void ScreenConsole::poll() { platform_process_events(); }
void ScreenConsole::saveScreenshot() { sc0.saveScreenshot(); }
