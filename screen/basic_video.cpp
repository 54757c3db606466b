// The console output road: every code point printed on the text screen
// passes the slow-motion key, the ANSI terminal, the in-band escapes, the
// control characters, output paging and the output filters on its way to
// the text buffer.
#include "screen/basic_video.h"

#include <unistd.h>
#include <cstring>
#include "console.h"
#include "events.h"
#include "messages.h"
#include "output.h"
#include "graphics/colorspace.h"
#include "screen/screen_console.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "sdl/TKeyboard.h"
#include "system/basic_config.h"
#include "system/user_files.h"

bool screen_putch_enable_ansi_mode = false;
bool screen_putch_enable_reverse = false;
int32_t screen_putch_paging_counter = -1;

namespace {

// Escape state, kept from one call to the next.
int pending_theme = -1;  // 'F' or 'B' while a theme letter is awaited
struct {
  uint8_t count;  // 0: not collecting; counts the digits from 1
  bool foreground;
  uint8_t max;
  uint32_t value;
} hex = {0, false, 0, 0};
bool skip_line_feed = false;

// The theme colour letters, in the order of the settings' colours.
const char theme_letters[] = "bfklnvLospcB";

int hex_digit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void apply_hex_colour() {
  uint32_t colour = csp.fromIndexed(hex.value);
  if (hex.foreground) sc0.setColor(colour, bg_color);
  else sc0.setColor(fg_color, colour);
  hex.count = 0;
}

void print_plain(int c, bool lazy) {
  uint16_t x0 = sc0.c_x();
  int f = sc0.filter_output(c);
  if (f) sc0.tscreenBase::putch((uint32_t)f, lazy);
  skip_line_feed = screen_putch_enable_ansi_mode && sc0.c_x() == 0 && x0 == sc0.getWidth() - 1;
}

void blank() {
  int f = sc0.filter_output(' ');
  if (f) sc0.tscreenBase::putch(' ', false);
}

// The cursor moves of the in-band escapes; they never scroll.
void escape(int letter) {
  int x = sc0.c_x(), y = sc0.c_y(), w = sc0.getWidth(), h = sc0.getHeight();
  switch (letter) {
  case 'F':
  case 'B':
    pending_theme = letter;
    break;
  case 'f':
  case 'b':
    hex.count = 1;
    hex.foreground = letter == 'f';
    hex.max = csp.colorSpace() == CS_TRUECOLOR ? 8 : 2;
    hex.value = 0;
    break;
  case 'R':
    if (!screen_putch_enable_reverse) {
      tv_flipcolors();
      screen_putch_enable_reverse = true;
    }
    break;
  case 'N':
    if (screen_putch_enable_reverse) {
      tv_flipcolors();
      screen_putch_enable_reverse = false;
    }
    break;
  case 'c':
    sc0.cls();
    sc0.locate(0, 0);
    break;
  case 'h':
    sc0.locate(0, 0);
    break;
  case 'd':
    if (y + 1 < h) sc0.locate(x, y + 1);
    break;
  case 'u':
    if (y > 0) sc0.locate(x, y - 1);
    break;
  case 'l':
    if (x > 0) sc0.locate(x - 1, y);
    else if (y > 0) sc0.locate(w - 1, y - 1);
    break;
  case 'r':
    if (x + 1 < w) sc0.locate(x + 1, y);
    else if (y + 1 < h) sc0.locate(0, y + 1);
    break;
  }
}

bool is_escape_letter(int letter) { return letter && strchr("FBfbRNchdulr", letter); }

void page_break() {
  int32_t old = screen_putch_paging_counter++;
  if (old < sc0.getHeight() - 2) return;
  newline(0);
  const char *prompt = gettext("Press any key to continue.");
  c_putch(SC_ESCAPE + 'R', 0);
  c_puts(prompt, 0);
  c_putch(SC_ESCAPE + 'N', 0);
  int key = 0;
  if (redirect_input_file >= 0) {
    for (;;) {
      FILE *f = user_files[redirect_input_file].f;
      int b = f ? getc(f) : EOF;
      if (b != 0) {
        key = b;
        break;
      }
      usleep(1000);
    }
  } else {
    key = sc0.get_ch(false);
  }
  process_hotkeys(key, true);
  for (size_t i = strlen(prompt); i > 0; i--) c_putch(8, 0);
  screen_putch_paging_counter = 0;
}

}  // namespace

void video_putch(int c, bool lazy) {
  if (TKeyboard::state(1)) {
    // Slow motion while left Alt is held; keys keep flowing meanwhile.
    ps2peek();
    uint32_t start = qv_utick();
    while (qv_utick() - start < 3000) {}
  }
  if (c == 27 && !screen_putch_enable_ansi_mode) screen_putch_enable_ansi_mode = true;
  if (screen_putch_enable_ansi_mode && sc0.ansi_machine((uint32_t)c)) return;
  if (pending_theme >= 0) {
    const char *p = c > 0 && c < 128 ? strchr(theme_letters, c) : nullptr;
    uint32_t colour = 0;
    if (p) {
      const auto &t = CONFIG.color[p - theme_letters];
      colour = csp.colorFromRgb(t.r, t.g, t.b);
    }
    if (pending_theme == 'F') sc0.setColor(colour, bg_color);
    else sc0.setColor(fg_color, colour);
    pending_theme = -1;
    return;
  }
  if (hex.count) {
    int d = hex_digit(c);
    if (d >= 0 && hex.count <= hex.max) {
      hex.value = hex.value * 16 + d;
      hex.count++;
      return;
    }
    apply_hex_colour();
    if (d >= 0) {
      print_plain(c, lazy);
      return;
    }
  }
  if (c >= SC_ESCAPE && c <= SC_ESCAPE + 0x100) {
    int letter = c - SC_ESCAPE;
    if (is_escape_letter(letter)) {
      escape(letter);
      return;
    }
    print_plain(c, lazy);
    return;
  }
  switch (c) {
  case 8:
    if (sc0.c_x() > 0) {
      sc0.locate(sc0.c_x() - 1, sc0.c_y());
      blank();
      sc0.locate(sc0.c_x() - 1, sc0.c_y());
    }
    skip_line_feed = false;
    return;
  case 9: {
    int n = 8 - sc0.c_x() % 8;
    while (n--) blank();
    skip_line_feed = screen_putch_enable_ansi_mode && sc0.c_x() == 0;
    return;
  }
  case 13:
    sc0.locate(0, sc0.c_y());
    return;
  case 10:
    if (screen_putch_paging_counter != -1) page_break();
    if (skip_line_feed) {
      skip_line_feed = false;
      return;
    }
    newline(0);
    return;
  default:
    print_plain(c, lazy);
  }
}

void screen_putch(int c, bool lazy) {
  if (con != &screen_console) {
    // Headless: the console of the runner or the terminal.
    if (con) con->putch(c);
    return;
  }
  video_putch(c, lazy);
}
