// The text screen on video memory without a window (mode 12, 320 x 240:
// 53 x 30 cells in the 6 x 8 grid), with the interpreter's device 0 on it.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "basic.h"
#include "console.h"
#include "output.h"
#include "screen/basic_video.h"
#include "screen/ps22tty.h"
#include "screen/screen_console.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "sdl/sdlgfx.h"
#include "utf8.h"

class TextScreen : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(disp.prepareMode(11));
    sc0.init(256, 0, 0);
    // Font 0 is "lexis" at 6 x 8, the grid of init.
    sc0.setFontByIndex(0);
    sc0.forget();
    sc0.locate(0, 0);
    sc0.setFlags(TS_INSERT | TS_SCROLL | (sc0.getFlags() & TS_CURSOR_SHOWN));
    setupPS2(1);
    while (ps2read()) {}
    con = &screen_console;
    Basic::init_tables();
    b = new Basic();
    bc = b;
    b->inew(0);
    err = 0;
    screen_putch_enable_ansi_mode = false;
    screen_putch_paging_counter = -1;
  }
  void TearDown() override {
    delete b;
    bc = nullptr;
    con = nullptr;
  }

  // The text of window row y, trailing empty cells dropped.
  static std::string row(int y) {
    std::string s;
    int last = -1;
    for (int x = 0; x < sc0.getWidth(); x++)
      if (sc0.vpeek(x, y)) last = x;
    for (int x = 0; x <= last; x++) {
      char enc[5] = {};
      uint32_t c = sc0.vpeek(x, y);
      utf8catcodepoint(enc, c ? (int32_t)c : ' ', 5);
      s += enc;
    }
    return s;
  }
  static void print(const char *s) { c_puts(s, 0); }
  static void keys(const std::u16string &codes) {
    for (char16_t c : codes) ASSERT_TRUE(ps2_inject(c));
  }
  // Types the keys into the editor up to their Enter; the entered text.
  static std::string edit(const std::u16string &codes, uint8_t *result = nullptr) {
    keys(codes);
    uint8_t r = sc0.edit();
    if (result) *result = r;
    char *t = sc0.takeEditBuffer();
    std::string s = t ? t : "";
    free(t);
    return s;
  }
  // Stores a numbered program line as the top loop does.
  void store(const char *line) {
    snprintf(lbuf, sizeof lbuf, "%s", line);
    b->enterLine();
    ASSERT_EQ(err, 0) << line;
  }

  Basic *b = nullptr;
};
