#include "screen/qv_conio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "error.h"
#include "messages.h"
#include "output.h"
#include "screen/basic_video.h"
#include "screen/ps22tty.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "system/user_files.h"

// Message languages by number; 4 is Japanese.
static const int LANGUAGE_JAPANESE = 4;

int qv_font(int i) {
  if (i < 0 || i >= tv_font_count()) {
    E_VALUE(0, tv_font_count() - 1);
    return -1;
  }
  sc0.setFontByIndex(i);
  sc0.forget();
  return 0;
}

// The registry name of a font file: the file name without directory, cut at
// its last "." when that is not its first character.
static std::string font_name(const char *path) {
  std::string name = path;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int qv_load_font(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    err = ERR_FILE_OPEN;
    return -1;
  }
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size <= 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    err = ERR_FILE_OPEN;
    return -1;
  }
  std::string name = font_name(path);
  if (tv_have_font(name.c_str())) {
    fclose(f);
    err = ERR_FONT;
    err_expected = gettext("font already exists");
    return -1;
  }
  // The registry keeps the data for the rest of the process.
  uint8_t *data = (uint8_t *)malloc((size_t)size);
  if (!data || fread(data, 1, (size_t)size, f) != (size_t)size) {
    free(data);
    fclose(f);
    err = ERR_FILE_READ;
    return -1;
  }
  fclose(f);
  if (tv_addFont(data, name.c_str(), (size_t)size) != 0) {
    free(data);
    err = ERR_FONT;
    err_expected = gettext("not a valid TrueType font file");
    return -1;
  }
  return 0;
}

// A font of the language's directory, loaded unless it is registered
// already (a second selection of the language finds it there).
static bool have_or_load(const std::string &dir, const char *file, const char *name) {
  if (tv_have_font(name)) return true;
  return qv_load_font((dir + file).c_str()) == 0;
}

int qv_load_lang_resources(int language) {
  if (language != LANGUAGE_JAPANESE) return 0;
  // The fonts live in the root's sys/fonts.
  const char *root = getenv("QUORVEL_ROOT");
  std::string dir = std::string(root ? root : ".") + "/sys/fonts/";
  if (!have_or_load(dir, "misaki_gothic_w.ttf", "misaki_gothic_w")) return -1;
  if (!sc0.setFontByName("misaki_gothic_w", 8, 8)) {
    err = ERR_FONT;
    err_expected = gettext("unknown font");
    return -1;
  }
  sc0.forget();
  int result = tv_current_font_index();
  // The taller font is optional: without it the 8 x 8 font stays.
  uint8_t before = err;
  const char *before_detail = err_expected;
  if (have_or_load(dir, "k8x12w.ttf", "k8x12w")) {
    if (sc0.setFontByName("k8x12w", 8, 12)) {
      sc0.forget();
      result = tv_current_font_index();
    }
  } else {
    err = before;
    err_expected = before_detail;
  }
  return result;
}

char *qv_screened_get_line() {
  if (!sc0.edit()) {
    free(sc0.takeEditBuffer());
    return nullptr;
  }
  char *text = sc0.takeEditBuffer();
  if (text && !*text) {
    free(text);
    return nullptr;
  }
  return text ? tlimR(text) : nullptr;
}

void qv_locate(int x, int y) {
  // Clamped here, so that no value reaches the text screen's "keep" form.
  x = std::max(0, std::min(x, sc0.getWidth() - 1));
  y = std::max(0, std::min(y, sc0.getHeight() - 1));
  sc0.locate((int16_t)x, (int16_t)y);
}

// The text window in the text video layer and the text screen alike.
static void set_text_window(int x, int y, int w, int h, bool scroll) {
  tv_window_set(x, y, w, h);
  sc0.windowChanged();
  uint8_t f = sc0.getFlags();
  sc0.setFlags(scroll ? f | TS_SCROLL : f & ~TS_SCROLL);
}

int qv_window(int x, int y, int w, int h) {
  int cw = tv_get_cwidth(), ch = tv_get_cheight();
  if ((unsigned)x >= (unsigned)cw) { E_VALUE(0, cw - 1); return -1; }
  if ((unsigned)y >= (unsigned)ch) { E_VALUE(0, ch - 1); return -1; }
  if (w < 1 || w > cw - x) { E_VALUE(1, cw - x); return -1; }
  if (h < 1 || h > ch - y) { E_VALUE(1, ch - y); return -1; }
  // A one-row window cannot scroll: output at its end stays on the row.
  set_text_window(x, y, w, h, h > 1);
  sc0.locate(0, 0);
  sc0.show_curs(false);
  return 0;
}

// The window covers the screen in pixels, not only the cells of the
// current font, so that a later font with other cells fills the screen too.
void qv_window_off() {
  tv_window_reset();
  sc0.windowChanged();
  sc0.setFlags(sc0.getFlags() | TS_SCROLL);
}

int qv_pos_x() { return sc0.c_x(); }
int qv_pos_y() { return sc0.c_y(); }
int qv_csize_width() { return sc0.getWidth(); }
int qv_csize_height() { return sc0.getHeight(); }

int qv_char_get(int x, int y) { return (int)sc0.vpeek(x, y); }

void qv_char_set(int x, int y, int c) {
  if ((unsigned)x >= sc0.getWidth()) { E_VALUE(0, sc0.getWidth() - 1); return; }
  if ((unsigned)y >= sc0.getHeight()) { E_VALUE(0, sc0.getHeight() - 1); return; }
  sc0.setCell(x, y, (uint32_t)c);
}

int qv_cscroll(int x1, int y1, int x2, int y2, int d) {
  if (x1 < 0 || y1 < 0 || x2 < x1 || y2 < y1 || x2 >= sc0.getWidth() || y2 >= sc0.getHeight()) {
    err = ERR_VALUE;
    err_expected = nullptr;
    return -1;
  }
  if ((unsigned)d >= 4) d = 0;
  sc0.cscroll(x1, y1, x2 - x1 + 1, y2 - y1 + 1, d);
  return 0;
}

void qv_cls() { sc0.cls(); }
void qv_clrtoeol() { sc0.clerLine(sc0.c_y(), sc0.c_x()); }
void qv_show_cursor(int on) { sc0.show_curs(on != 0); }

void qv_enable_scrolling(int on) {
  uint8_t f = sc0.getFlags();
  sc0.setFlags(on ? f | TS_SCROLL : f & ~TS_SCROLL);
}

// The in-band escapes are always on; the switch is kept for callers.
void qv_enable_escape_codes(int) {}
void qv_enable_ansi_mode(int on) { screen_putch_enable_ansi_mode = on != 0; }

// Terminal input and output for native programs, in the key sequences of the
// terminal type and with escape sequences applied.
int qv_term_getch() { return sc0.term_getch(); }
void qv_term_putch(int byte) { sc0.term_putch((uint8_t)byte); }

void qv_putch(int c) { c_putch(c, 0); }
void qv_puts(const char *text) {
  if (text) c_puts(text, 0);
}

int qv_getch() {
  if (redirect_input_file >= 0) {
    FILE *f = user_files[redirect_input_file].f;
    int b = f ? getc(f) : EOF;
    return b == EOF ? -1 : b;
  }
  return sc0.get_ch(false);
}

int qv_kbhit() { return sc0.isKeyIn() ? 1 : 0; }
uint32_t qv_last_key_event() { return ps22tty_last_key; }

void qv_add_output_filter(qv_filter_t fn, void *user) {
  if (fn) sc0.add_output_filter(fn, user);
}
void qv_add_input_filter(qv_filter_t fn, void *user) {
  if (fn) sc0.add_input_filter(fn, user);
}

int qv_font_count() { return tv_font_count(); }

const char *qv_font_info(int i, int *w, int *h) { return tv_font_info(i, w, h); }

int qv_font_by_name(const char *name, int w, int h) {
  if (w < TV_FONT_MIN || w > TV_FONT_MAX || h < TV_FONT_MIN || h > TV_FONT_MAX) {
    E_VALUE(TV_FONT_MIN, TV_FONT_MAX);
    return -1;
  }
  if (!name || !sc0.setFontByName(name, w, h)) {
    err = ERR_FONT;
    err_expected = gettext("unknown font");
    return -1;
  }
  sc0.forget();
  return tv_current_font_index();
}
