/*
 * Characters go one at a time through c_putch or print, and the tests then read back the cells,
 * colours, cursor and paging counter. A control code is one char32_t, SC_ESCAPE plus a letter, and
 * its operands follow as ordinary characters. Colours, reverse video and the paging counter are
 * globals that carry over from one put to the next, so the steps within a test depend on their
 * order.
 */
#include "graphics/colorspace.h"
#include "screen_fixture.h"
#include "system/basic_config.h"

namespace {

const char32_t E = SC_ESCAPE;

void put(const std::u32string &s) {
  for (char32_t c : s) c_putch((int)c, 0);
}

TEST_F(TextScreen, ThemeColourEscapes) {
  put({E + 'F', 'p', 'T'});
  EXPECT_EQ(row(0), "T");
  const auto &p = CONFIG.color[9];
  EXPECT_EQ(sc0.colorAt(0, 0).fg, csp.colorFromRgb(p.r, p.g, p.b));
  // A letter that names no theme colour is still consumed: the foreground becomes 0 and no x is
  // printed.
  put({E + 'F', 'x'});
  EXPECT_EQ(fg_color, 0u);
  EXPECT_EQ(row(0), "T");
  put({E + 'B', 'b'});
  EXPECT_EQ(bg_color, theme_color(0));
}

TEST_F(TextScreen, ColourNumberEscapes) {
  csp.setColorSpace(CS_PALETTE0);
  // This mode takes two hex digits, 0x12, so the 3 is text.
  put({E + 'f', '1', '2', '3'});
  EXPECT_EQ(fg_color, csp.fromIndexed(0x12));
  EXPECT_EQ(row(0), "3");
  csp.setColorSpace(CS_TRUECOLOR);
  put({E + 'f', '1', '2', '3'});
  EXPECT_EQ(row(0), "3");  // all three digits taken, colour still pending
  // The first character that is no digit ends the number, 0x123, and is then printed itself.
  put({'Z'});
  EXPECT_EQ(fg_color, csp.fromIndexed(0x123));
  EXPECT_EQ(row(0), "3Z");
  put({E + 'b', 'Z'});
  EXPECT_EQ(bg_color, csp.fromIndexed(0));
  EXPECT_EQ(row(0), "3ZZ");
}

TEST_F(TextScreen, ReverseVideoIsSwitchedOnce) {
  uint32_t fg = fg_color, bg = bg_color;
  put({E + 'R', E + 'R'});
  EXPECT_EQ(fg_color, bg);
  put({E + 'N'});
  EXPECT_EQ(fg_color, fg);
  EXPECT_EQ(bg_color, bg);
  EXPECT_FALSE(screen_putch_enable_reverse);
}

TEST_F(TextScreen, CursorEscapesNeverScroll) {
  // On this 53 by 30 grid, l at (0,3) wraps back to (52,2) and r at (52,3) goes on to (0,4); at
  // the outer edges the cursor stays.
  const struct {
    int x, y;
    char32_t letter;
    int to_x, to_y;
  } cases[] = {
    {0, 3, 'l', 52, 2}, {0, 0, 'l', 0, 0},  {52, 29, 'r', 52, 29}, {52, 3, 'r', 0, 4},
    {5, 29, 'd', 5, 29}, {5, 3, 'd', 5, 4}, {5, 0, 'u', 5, 0},     {5, 3, 'h', 0, 0},
  };
  for (const auto &c : cases) {
    // A scroll would move this text off row 28.
    sc0.locate(0, 28);
    print("keep");
    sc0.locate(c.x, c.y);
    put({E + c.letter});
    EXPECT_EQ(sc0.c_x(), c.to_x) << (char)c.letter << " at " << c.x << "," << c.y;
    EXPECT_EQ(sc0.c_y(), c.to_y) << (char)c.letter << " at " << c.x << "," << c.y;
    EXPECT_EQ(row(28), "keep");
  }
  put({E + 'c'});
  EXPECT_EQ(row(28), "");
  EXPECT_EQ(sc0.c_y(), 0);
}

TEST_F(TextScreen, ControlCharacters) {
  // Tab stops are 8 columns apart: 5 goes to 8, then 16.
  print("abcde\t");
  EXPECT_EQ(sc0.c_x(), 8);
  print("\t");
  EXPECT_EQ(sc0.c_x(), 16);
  print("\b");
  EXPECT_EQ(sc0.c_x(), 15);
  print("\rX");
  EXPECT_EQ(row(0), "Xbcde" + std::string(11, ' '));  // the tabs' blanks are text
  sc0.locate(0, 2);
  print("\b");
  EXPECT_EQ(sc0.c_x(), 0);
  EXPECT_EQ(sc0.c_y(), 2);
  print("one\ntwo");
  EXPECT_EQ(row(3), "two");
  // An in-band code without a meaning is printed.
  put({E + 'z'});
  EXPECT_EQ(sc0.vpeek(3, 3), (uint32_t)(E + 'z'));
}

TEST_F(TextScreen, EscapeTurnsTheTerminalModeOn) {
  put({27});
  EXPECT_TRUE(screen_putch_enable_ansi_mode);
}

TEST_F(TextScreen, PagerPromptsAtTheLastRowsAndTakesAKey) {
  screen_putch_paging_counter = 0;
  // The key is queued beforehand because the prompt takes one; it must survive the first 28 line
  // feeds.
  ASSERT_TRUE(ps2_inject('y'));
  for (int i = 0; i < 28; i++) print("\n");
  EXPECT_EQ(screen_putch_paging_counter, 28);
  EXPECT_EQ(ps2peek(), 'y');
  print("\n");  // the 29th line feed
  EXPECT_EQ(screen_putch_paging_counter, 0);
  EXPECT_EQ(ps2read(), 0);
  screen_putch_paging_counter = -1;
}

TEST_F(TextScreen, CtrlCAtThePagerPromptIsBreak) {
  // One line feed short of the prompt.
  screen_putch_paging_counter = 28;
  ASSERT_TRUE(ps2_inject(3));
  print("\n");
  EXPECT_EQ(err, ERR_CTR_C);
  err = 0;
  screen_putch_paging_counter = -1;
}

TEST_F(TextScreen, ListingsGoThroughTheRoad) {
  store("10 PRINT \"HI\"");
  b->getLineStr(10, 0);
  EXPECT_EQ(row(0), "10 PRINT \"HI\"");
  EXPECT_EQ(sc0.colorAt(0, 0).fg, theme_color(3));  // line numbers
}

}  // namespace
