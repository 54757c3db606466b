// The text screen drawn with the text video layer: cursor, blink, filters,
// fonts, the screen editor and screenshots.
#include "screen/tTVscreen.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include <stb/stb_image_write.h>
#include "events.h"
#include "graphics/colorspace.h"
#include "screen/ps22tty.h"
#include "screen/tvutil.h"
#include "sdl/TKeyboard.h"
#include "sdl/sdlgfx.h"
#include "system/file_replace.h"

tTVscreen sc0;

// Frames between two changes of the cursor block, less one.
static const uint8_t BLINK_FRAMES = 30;

void tTVscreen::init(uint16_t, uint8_t, uint8_t) {
  tv_init();
  // The grid of the mode in 6 x 8 cells; the buffer has room for the grid
  // of the smallest cell that FONT allows.
  tscreenBase::init(g_width / 6, g_height / 8, 256, nullptr,
                    (size_t)tv_max_cwidth() * tv_max_cheight());
  tGraphicDev::init();
  m_blink_count = m_blink_phase = 0;
}

void tTVscreen::end() {
  tv_end();
  tscreenBase::end();
}

// Erases the cursor block by drawing the cell beneath it again in its own colours. An empty cell
// holds code 0 and is drawn as a space.
void tTVscreen::draw_cls_curs() {
  if (!codes) return;
  size_t i = index(pos_x, pos_y);
  uint32_t c = codes[i];
  tv_write_color(pos_x, pos_y, c ? c : ' ', colors[i].fg, colors[i].bg);
}

// The old cell must be restored before pos_x and pos_y change, because draw_cls_curs works from
// them. Clearing count and phase makes the next updateCursor enter the visible phase, so a cursor
// that keeps moving does not blink away.
void tTVscreen::MOVE(uint16_t y, uint16_t x) {
  if (m_cursor_enabled && (flags & TS_CURSOR_SHOWN) && codes) {
    draw_cls_curs();
    if (x < width && y < height) tv_drawCurs(x, y);
  }
  m_blink_count = m_blink_phase = 0;
  pos_x = x;
  pos_y = y;
}

void tTVscreen::WRITE(uint16_t x, uint16_t y, uint32_t c) { tv_write(x, y, c); }

void tTVscreen::WRITE_COLOR(uint16_t x, uint16_t y, uint32_t c, uint32_t fg, uint32_t bg) {
  tv_write_color(x, y, c, fg, bg);
}

void tTVscreen::CLEAR() { tv_cls(); }
void tTVscreen::CLEAR_LINE(uint16_t l, int from) { tv_clerLine(l, from); }
void tTVscreen::SCROLL_UP() { tv_scroll_up(); }
void tTVscreen::SCROLL_DOWN() { tv_scroll_down(); }
void tTVscreen::INSLINE(uint16_t l) { tv_insLine(l); }

void tTVscreen::show_curs(bool on) {
  m_cursor_enabled = on;
  if (on) flags |= TS_CURSOR_SHOWN;
  else flags &= ~TS_CURSOR_SHOWN;
  if (!codes || pos_x >= width || pos_y >= height) return;
  if (on) tv_drawCurs(pos_x, pos_y);
  else draw_cls_curs();
}

bool tTVscreen::isKeyIn() { return ps2available(); }

// The line is cleared first, so cells without a printable code need no drawing of their own.
void tTVscreen::refresh_line(uint16_t l) {
  if (l >= height) return;
  CLEAR_LINE(l, 0);
  for (int x = 0; x < width; x++) {
    size_t i = index(x, l);
    if (IS_PRINT(codes[i])) tv_write_color(x, l, codes[i], colors[i].fg, colors[i].bg);
  }
}

// Filters run in the order they were added, each on the result of the one before. A 0 drops the
// character and the remaining filters are not called.
int tTVscreen::filter_output(int c) {
  for (const filter_t &f : m_output_filters) {
    c = f.fn(c, f.user);
    if (!c) return 0;
  }
  return c;
}

void tTVscreen::newLine() {
  int c = filter_output(10);
  if (!c) return;
  if (c == 10) {
    tscreenBase::newLine();
    return;
  }
  // A newline that the filters turned into another code passes through them once more and is then
  // written as a character. The base class putch is used because the one here would filter yet
  // again.
  c = filter_output(c);
  if (c) tscreenBase::putch((uint32_t)c, false);
}

void tTVscreen::putch(uint32_t c, bool lazy) {
  int f = filter_output((int)c);
  if (f) tscreenBase::putch((uint32_t)f, lazy);
}

void tTVscreen::setColor(uint32_t fg, uint32_t bg) { tv_setcolor(fg, bg); }

// Meant to be called once a frame. After a change the count runs from 30 down to 0 and the
// following call flips the phase, so each phase lasts 31 calls.
void tTVscreen::updateCursor() {
  if (m_blink_count) {
    m_blink_count--;
    return;
  }
  m_blink_phase ^= 1;
  m_blink_count = BLINK_FRAMES;
  if (!m_cursor_enabled || !codes || pos_x >= width || pos_y >= height) return;
  if (m_blink_phase) {
    flags |= TS_CURSOR_SHOWN;
    tv_drawCurs(pos_x, pos_y);
  } else {
    flags &= ~TS_CURSOR_SHOWN;
    draw_cls_curs();
  }
}

int tTVscreen::addFont(const uint8_t *data, const char *name) { return tv_addFont(data, name); }

// Takes grid and window from the video layer after a font or window change and keeps them inside
// the buffer. With 4000 cells, a 100 x 50 grid is cut to 40 rows, and a window of 20 rows from row
// 30 then keeps 10.
void tTVscreen::geometry_update() {
  full_width = (uint16_t)tv_get_cwidth();
  full_height = (uint16_t)tv_get_cheight();
  int x, y, w, h;
  tv_window_get(&x, &y, &w, &h);
  win_x = (uint16_t)x;
  win_y = (uint16_t)y;
  width = (uint16_t)w;
  height = (uint16_t)h;
  // The buffer keeps its size; a grid that outgrows it is cut to fit.
  while (full_height && (size_t)full_width * full_height > cells) full_height--;
  if (win_y + height > full_height) height = full_height > win_y ? full_height - win_y : 0;
  if (win_x + width > full_width) width = full_width > win_x ? full_width - win_x : 0;
  // The test for a zero width matters: width - 1 would wrap to 65535 in the unsigned position.
  if (width && pos_x >= width) pos_x = width - 1;
  if (height && pos_y >= height) pos_y = height - 1;
}

void tTVscreen::setFontByIndex(int i) {
  tv_setFontByIndex(i);
  geometry_update();
}

bool tTVscreen::setFontByName(const char *name, int w, int h) {
  if (!tv_setFontByName(name, w, h)) return false;
  geometry_update();
  return true;
}

// Scrolls a rectangle by one cell: d 0 moves the text up, 1 down, 2 right and 3 left. The part
// outside the window is cut off first, so x = -2 with w = 5 becomes x = 0 with w = 3.
void tTVscreen::cscroll(int x, int y, int w, int h, int d) {
  if (!codes) return;
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > width) w = width - x;
  if (y + h > height) h = height - y;
  if (w < 1 || h < 1) return;
  switch (d) {
  case 0:
    // In each direction the loop starts at the edge the text moves towards, so a cell is copied
    // before it is overwritten.
    for (int r = y; r < y + h - 1; r++)
      for (int c = x; c < x + w; c++) copy_cell(c, r, c, r + 1);
    for (int c = x; c < x + w; c++) empty_cell(c, y + h - 1);
    break;
  case 1:
    for (int r = y + h - 1; r > y; r--)
      for (int c = x; c < x + w; c++) copy_cell(c, r, c, r - 1);
    for (int c = x; c < x + w; c++) empty_cell(c, y);
    break;
  case 2:
    for (int r = y; r < y + h; r++) {
      for (int c = x + w - 1; c > x; c--) copy_cell(c, r, c - 1, r);
      empty_cell(x, r);
    }
    break;
  case 3:
    for (int r = y; r < y + h; r++) {
      for (int c = x; c < x + w - 1; c++) copy_cell(c, r, c + 1, r);
      empty_cell(x + w - 1, r);
    }
    break;
  default:
    return;
  }
  // The copying above changed the buffer; this draws the whole rectangle from it.
  for (int r = y; r < y + h; r++)
    for (int c = x; c < x + w; c++) {
      size_t i = index(c, r);
      tv_write_color(c, r, codes[i] ? codes[i] : ' ', colors[i].fg, colors[i].bg);
    }
}

// setupPS2 also empties the key ring, so codes read ahead are lost.
void tTVscreen::reset_kbd(int layout) {
  endPS2();
  setupPS2(layout);
}

// The user pointer is kept and handed to fn on each call, so what it points to must stay valid as
// long as output is filtered.
void tTVscreen::add_output_filter(screen_filter_t fn, void *user) {
  m_output_filters.push_back({fn, user});
}

void tTVscreen::add_input_filter(screen_filter_t fn, void *user) {
  m_input_filters.push_back({fn, user});
}

uint16_t tTVscreen::get_ch(bool nowait) {
  for (;;) {
    process_events();
    int k = ps2read();
    // The filters also run when no key was read, with 0, so a filter can supply keys of its own as
    // well as swallow or change them.
    for (const filter_t &f : m_input_filters) k = f.fn(k, f.user);
    if (k) return (uint16_t)k;
    if (nowait) return 0;
    wait_for_host(UINT32_MAX);
  }
}

// The screen editor

void tTVscreen::colour_key(int fkey, uint32_t flags) {
  int alt = (flags & KEY_LALT) ? 1 : 0;
  // Picks one of 16 groups of 16 indexed colours, and entry 13 in it, or 10 with Shift. F1 gives
  // (1 + 14) % 16 = 15 and so colour 253, F2 gives 13, and F1 with left Alt gives group 11, colour
  // 189.
  uint32_t n = 16 * ((fkey + 14 + 12 * alt) % 16) + ((flags & KEY_SHIFT) ? 10 : 13);
  tv_setcolor(csp.fromIndexed(n), bg_color);
}

// Runs the screen editor until Enter; the other keys act on the screen and the loop goes on. The
// caller fetches the text with takeEditBuffer.
uint8_t tTVscreen::edit() {
  for (;;) {
    uint16_t c = get_ch(false);
    uint32_t kflags = ps22tty_last_key >> KEY_FLAGS_SHIFT & 0xFF;
    // Tested before the switch, so Ctrl + F1 sets a colour and does not toggle the keyboard
    // layout.
    if (c >= CK_F1 && c <= CK_F12 && (kflags & KEY_CTRL)) {
      colour_key(c - CK_F1 + 1, kflags);
      continue;
    }
    switch (c) {
    // This leaves only the switch, not the editor; the case keeps code 3 from being inserted as a
    // character.
    case 3:
      break;
    case 4:
      clerLine(pos_y, 0);
      break;
    case 8:
      movePosPrevChar();
      delete_char();
      break;
    case 12:
      cls();
      locate(0, 0);
      break;
    case 13: {
      uint8_t n = enter_text();
      // Ctrl + Enter also opens an empty line, placed by the number of rows entered.
      if (kflags & KEY_CTRL) Insert_newLine(pos_y + n - 1);
      return (uint8_t)(n + 1);
    }
    case 14:
      Insert_newLine(pos_y);
      break;
    case 18:
      refresh();
      break;
    case 24:
    case CK_DELETE:
      delete_char();
      break;
    case CK_DOWN:
      movePosNextLineChar(false);
      break;
    case CK_UP:
      movePosPrevLineChar(false);
      break;
    case CK_LEFT:
      movePosPrevChar();
      break;
    case CK_RIGHT:
      movePosNextChar();
      break;
    case CK_HOME:
      locate(0, pos_y);
      break;
    case CK_INSERT:
      flags ^= TS_INSERT;
      break;
    case CK_PAGE_DOWN:
      // Scrolls only when the cursor is already at the start of the last row; otherwise the key
      // just moves it. Page Up mirrors this at the top left.
      if (pos_x == 0 && pos_y == height - 1) edit_scrollUp();
      else moveBottom();
      break;
    case CK_PAGE_UP:
      if (pos_x == 0 && pos_y == 0) edit_scrollDown();
      else locate(0, 0);
      break;
    case CK_END:
      moveLineEnd();
      break;
    case CK_F1:
      TKeyboard::toggleLayout();
      break;
    case CK_PRINT_SCREEN:
      saveScreenshot();
      break;
    case CK_SHIFT_DOWN:
      movePosNextLineChar(true);
      break;
    case CK_SHIFT_UP:
      movePosPrevLineChar(true);
      break;
    default:
      Insert_char(c);
      break;
    }
  }
}

void tTVscreen::saveScreenshot() {
  char name[32];
  struct stat st;
  // Looks for the lowest number not yet taken, starting at screen_0000.png.
  for (int i = 0; i <= 9999; i++) {
    snprintf(name, sizeof name, "screen_%04d.png", i);
    if (stat(name, &st) != 0) break;
  }
  const uint32_t *px = disp.pixels();
  int w = disp.width(), h = disp.height(), pitch = disp.pitch();
  if (!px || w <= 0 || h <= 0) return;
  // Video memory keeps red in the lowest byte; the file gets opaque RGB.
  std::vector<uint8_t> rgb((size_t)w * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // pitch counts pixels here, not bytes, and may differ from w. A pixel 0x332211 gives the
      // bytes 0x11, 0x22, 0x33.
      uint32_t p = px[(size_t)y * pitch + x];
      uint8_t *o = &rgb[((size_t)y * w + x) * 3];
      o[0] = p & 0xFF;
      o[1] = p >> 8 & 0xFF;
      o[2] = p >> 16 & 0xFF;
    }
  // A failed screenshot is not reported, but it leaves no half-written file.
  file_replace out;
  // Rows in rgb are packed without padding, hence the stride of w * 3. The PNG writer's result
  // tells close whether the data is complete.
  if (out.open(name) == 0)
    out.close(stbi_write_png_to_func(file_replace::write_piece, &out, w, h, 3, rgb.data(), w * 3));
}
