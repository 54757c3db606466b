// The text screen of the window: the cell operations of tscreenBase drawn
// with the text video layer, the cursor blink, output and input filters,
// fonts, the screen editor and screenshots.  Interpreter thread only.
#pragma once
#include <cstdint>
#include <vector>
#include "graphics/tGraphicDev.h"
#include "screen/tscreenBase.h"

// A filter of printed characters or of read keys: gets a code, returns the
// code to go on with (0 swallows it).
typedef int (*screen_filter_t)(int c, void *user);

class tTVscreen : public tscreenBase, public tGraphicDev {
public:
  void INIT_DEV() override {}
  void MOVE(uint16_t y, uint16_t x) override;
  void WRITE(uint16_t x, uint16_t y, uint32_t c) override;
  void WRITE_COLOR(uint16_t x, uint16_t y, uint32_t c, uint32_t fg, uint32_t bg) override;
  void CLEAR() override;
  void CLEAR_LINE(uint16_t l, int from) override;
  void SCROLL_UP() override;
  void SCROLL_DOWN() override;
  void INSLINE(uint16_t l) override;
  uint16_t get_ch(bool nowait) override;
  void show_curs(bool on) override;
  bool cursor_enabled() override { return m_cursor_enabled; }
  void draw_cls_curs() override;
  bool isKeyIn() override;
  bool IS_PRINT(uint32_t c) override { return c > 0; }
  void end() override;
  void refresh_line(uint16_t l) override;
  void newLine() override;

  void init(uint16_t line_len = 256, uint8_t ignored1 = 0, uint8_t ignored2 = 0);
  void putch(uint32_t c, bool lazy = false);
  void setColor(uint32_t fg, uint32_t bg);
  void updateCursor();
  int addFont(const uint8_t *data, const char *name);
  void setFontByIndex(int i);
  bool setFontByName(const char *name, int w, int h);
  void cscroll(int x, int y, int w, int h, int d);
  void reset_kbd(int layout);
  void add_output_filter(screen_filter_t fn, void *user);
  void add_input_filter(screen_filter_t fn, void *user);
  // Runs the output filters over c; 0 when one of them swallowed it.
  int filter_output(int c);
  // Returns one more than the rows from the cursor through the entered
  // line's last row (modulo 256); the text is in the edit buffer.
  uint8_t edit();
  void saveScreenshot();
  // The ANSI terminal: true when c was taken as part of an escape sequence.
  bool ansi_machine(uint32_t c);
  void sgr();
  void ed();
  void el();
  // The console interface: the window of the text video layer taken over,
  // and one cell stored and drawn in the current colours.
  void windowChanged() { geometry_update(); }
  void setCell(int x, int y, uint32_t c) {
    if (!codes || x < 0 || y < 0 || x >= width || y >= height) return;
    store(x, y, c);
    WRITE((uint16_t)x, (uint16_t)y, c);
  }

private:
  void geometry_update();
  bool ansi_unknown(uint32_t c);
  void ansi_final(uint32_t c);
  void ansi_move(int dx, int dy, int32_t n);
  void colour_key(int fkey, uint32_t flags);

  struct filter_t {
    screen_filter_t fn;
    void *user;
  };
  bool m_cursor_enabled = false;
  uint8_t m_blink_count = 0;
  uint8_t m_blink_phase = 0;
  std::vector<filter_t> m_output_filters;
  std::vector<filter_t> m_input_filters;
};

// The escape-sequence state of the ANSI terminal: 0 normal, 1 after ESC,
// 2 after ESC [, 3 after ESC [ ?, 4 after ESC [ =.
struct vt_state {
  int32_t state = 0;
  int32_t count = 0;  // parameters ended so far
  int32_t p[4] = {0, 0, 0, 0};
  int32_t num = 0;    // the number being read
};
extern vt_state vt;

extern tTVscreen sc0;
