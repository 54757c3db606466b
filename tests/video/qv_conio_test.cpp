// The console group of the C interface on the text screen of mode 12
// (320 x 240 in the 6 x 8 font: 53 x 30 cells).
#include <unistd.h>
#include <cstdio>
#include <string>
#include "screen/builtin_fonts.h"
#include "screen/qv_conio.h"
#include "screen_fixture.h"

namespace {

// Calls the qv_ console functions directly and checks what they return, the error they leave in
// err and err_expected, and the cells that result. SetUp and TearDown both switch off the text
// window, because a window left on would shift the cells and shrink the grid for whatever runs
// next. The tests set err back to 0 by hand between failing calls, since an older error would
// otherwise satisfy the next check. detail() turns a null err_expected into an empty string so
// that it can be compared as text.
class ConsoleInterface : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    qv_window_off();
    err_expected = nullptr;
  }
  void TearDown() override {
    qv_window_off();
    TextScreen::TearDown();
  }
  static std::string detail() { return err_expected ? err_expected : ""; }
};

TEST_F(ConsoleInterface, WindowChecksAgainstTheScreenGrid) {
  struct Case {
    int x, y, w, h;
    // The size limits depend on the corner: at x 50 the width may be 53 - 50 = 3, and at y 25 the
    // height may be 30 - 25 = 5.
    const char *detail;
  } cases[] = {
    {-1, 0, 5, 5, "from 0 to 52"}, {53, 0, 1, 1, "from 0 to 52"},
    {0, 30, 1, 1, "from 0 to 29"}, {0, -1, 1, 1, "from 0 to 29"},
    {50, 0, 4, 1, "from 1 to 3"},  {0, 0, 0, 1, "from 1 to 53"},
    {0, 25, 1, 6, "from 1 to 5"},  {0, 0, 1, 0, "from 1 to 30"},
  };
  for (const Case &c : cases) {
    err = 0;
    EXPECT_EQ(qv_window(c.x, c.y, c.w, c.h), -1);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(detail(), c.detail) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
  // Eight refused windows leave the full grid in force.
  EXPECT_EQ(qv_csize_width(), 53);
  EXPECT_EQ(qv_csize_height(), 30);
}

TEST_F(ConsoleInterface, WindowMovesOutputAndTheCells) {
  qv_locate(7, 7);
  ASSERT_EQ(qv_window(10, 5, 20, 10), 0);
  EXPECT_EQ(qv_csize_width(), 20);
  EXPECT_EQ(qv_csize_height(), 10);
  EXPECT_EQ(qv_pos_x(), 0);
  EXPECT_EQ(qv_pos_y(), 0);
  EXPECT_FALSE(sc0.cursor_enabled());
  qv_puts("AB");
  EXPECT_EQ(qv_char_get(0, 0), 'A');
  qv_window_off();
  // Window cell 0,0 lies at the window's origin, so it is screen cell 10,5 once the window is off.
  EXPECT_EQ(qv_char_get(10, 5), 'A');
  EXPECT_EQ(qv_char_get(11, 5), 'B');
  EXPECT_EQ(qv_csize_width(), 53);
}

TEST_F(ConsoleInterface, OneRowWindowDoesNotScroll) {
  ASSERT_EQ(qv_window(0, 3, 53, 1), 0);
  // 53 characters fill the row exactly. The X then wraps, and with no second row to go to it
  // overwrites column 0, so column 2 still holds an a.
  for (int i = 0; i < 53; i++) qv_putch('a');
  qv_puts("XY");
  EXPECT_EQ(qv_pos_y(), 0);
  EXPECT_EQ(qv_char_get(0, 0), 'X');
  EXPECT_EQ(qv_char_get(2, 0), 'a');
  qv_window_off();
  // Rows 2 and 4 border the window at row 3 and show that nothing spilled out of it.
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(4), "");
  EXPECT_TRUE(sc0.getFlags() & TS_SCROLL);
}

TEST_F(ConsoleInterface, LocateClampsIntoTheWindow) {
  ASSERT_EQ(qv_window(0, 0, 40, 25), 0);
  qv_locate(-5, 100);
  EXPECT_EQ(qv_pos_x(), 0);
  EXPECT_EQ(qv_pos_y(), 24);
  qv_locate(100, -3);
  EXPECT_EQ(qv_pos_x(), 39);
  EXPECT_EQ(qv_pos_y(), 0);
}

TEST_F(ConsoleInterface, CellsAndTheirRanges) {
  qv_char_set(3, 2, 65);
  EXPECT_EQ(qv_char_get(3, 2), 65);
  EXPECT_EQ(sc0.colorAt(3, 2).fg, fg_color);
  // Reading outside the grid yields 0, whereas writing there sets err.
  EXPECT_EQ(qv_char_get(-1, 2), 0);
  EXPECT_EQ(qv_char_get(53, 0), 0);
  EXPECT_EQ(qv_char_get(0, 30), 0);
  qv_char_set(53, 0, 66);
  EXPECT_EQ(err, ERR_VALUE);
  EXPECT_EQ(detail(), "from 0 to 52");
  err = 0;
  qv_char_set(0, -1, 66);
  EXPECT_EQ(detail(), "from 0 to 29");
}

TEST_F(ConsoleInterface, CscrollMovesCellsAndChecksTheRectangle) {
  print("abc");
  // Direction 9 counts as 0 (up): the single cell empties.
  ASSERT_EQ(qv_cscroll(0, 0, 0, 0, 9), 0);
  EXPECT_EQ(qv_char_get(0, 0), 0);
  EXPECT_EQ(qv_char_get(1, 0), 'b');
  // Direction 2 moves the cells right, 3 left.
  ASSERT_EQ(qv_cscroll(1, 0, 3, 0, 2), 0);
  // The row held b and c in columns 1 and 2, and the move puts them in 2 and 3.
  EXPECT_EQ(row(0), "  bc");
  ASSERT_EQ(qv_cscroll(0, 0, 52, 0, 3), 0);
  EXPECT_EQ(row(0), " bc");
  const int bad[][4] = {{-1, 0, 1, 1}, {0, -1, 1, 1}, {2, 0, 1, 1}, {0, 2, 1, 1},
                        {0, 0, 53, 1}, {0, 0, 1, 30}};
  for (auto &r : bad) {
    err = 0;
    // The preset text proves that a refused rectangle resets err_expected to null instead of
    // leaving an old range behind.
    err_expected = "stale";
    EXPECT_EQ(qv_cscroll(r[0], r[1], r[2], r[3], 0), -1);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(err_expected, nullptr);
  }
}

TEST_F(ConsoleInterface, FontsByIndexAndName) {
  EXPECT_EQ(qv_font_count(), tv_font_count());
  int w = 0, h = 0;
  EXPECT_STREQ(qv_font_info(1, &w, &h), "cpc");
  EXPECT_EQ(w, 8);
  EXPECT_STREQ(qv_font_info(0, nullptr, nullptr), "lexis");
  EXPECT_EQ(qv_font_info(qv_font_count(), &w, &h), nullptr);

  EXPECT_EQ(qv_font(qv_font_count()), -1);
  EXPECT_EQ(err, ERR_VALUE);
  err = 0;
  int before = tv_current_font_index();
  EXPECT_EQ(qv_font_by_name("never loaded", 8, 8), -1);
  EXPECT_EQ(err, ERR_FONT);
  EXPECT_EQ(detail(), "unknown font");
  EXPECT_EQ(tv_current_font_index(), before);
  EXPECT_EQ(f_width, 6);
  err = 0;
  // The name is known here, so the width of 3 gives a value error and not a font error.
  EXPECT_EQ(qv_font_by_name("cpc", 3, 8), -1);
  EXPECT_EQ(err, ERR_VALUE);
  err = 0;
  int n = qv_font_by_name("cpc", 8, 8);
  EXPECT_EQ(n, 1);
  // 320 / 8 = 40 columns and 240 / 8 = 30 rows.
  EXPECT_EQ(qv_csize_width(), 40);
  EXPECT_EQ(qv_csize_height(), 30);
  EXPECT_EQ(qv_font_by_name(nullptr, 8, 8), -1);
}

TEST_F(ConsoleInterface, LoadFontRegistersTheFileName) {
  // mkdtemp writes the final name into this array, so it can't be a string literal.
  char dir[] = "/tmp/qv_fonts_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // The inner dot checks that just the last extension is cut off, which registers My.Font.
  std::string path = std::string(dir) + "/My.Font.ttf";
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(font_zt_ttf, 1, font_zt_ttf_size, f);
  fclose(f);
  std::string junk = std::string(dir) + "/junk.ttf";
  f = fopen(junk.c_str(), "wb");
  fputs("no font at all", f);
  fclose(f);

  ASSERT_EQ(qv_load_font(path.c_str()), 0) << (int)err;
  EXPECT_TRUE(tv_have_font("My.Font"));
  EXPECT_GE(qv_font_by_name("My.Font", 8, 16), 0);
  EXPECT_EQ(f_height, 16);
  EXPECT_EQ(qv_load_font(path.c_str()), -1);
  EXPECT_EQ(err, ERR_FONT);
  EXPECT_EQ(detail(), "font already exists");
  err = 0;
  EXPECT_EQ(qv_load_font(junk.c_str()), -1);
  EXPECT_EQ(detail(), "not a valid TrueType font file");
  EXPECT_FALSE(tv_have_font("junk"));
  err = 0;
  EXPECT_EQ(qv_load_font((std::string(dir) + "/missing.ttf").c_str()), -1);
  EXPECT_EQ(err, ERR_FILE_OPEN);
  unlink(path.c_str());
  unlink(junk.c_str());
  rmdir(dir);
}

// Returning 0 drops the character, and the user pointer carries the counter.
int count_calls(int c, void *user) {
  ++*(int *)user;
  return c == '~' ? 0 : c;
}

TEST_F(ConsoleInterface, OutputFiltersSwallowAndCount) {
  int calls = 0;
  qv_add_output_filter(count_calls, &calls);
  qv_puts("a~b");
  EXPECT_EQ(row(0), "ab");
  // The swallowed character counts as a call too: three calls, two cells printed.
  EXPECT_EQ(calls, 3);
  qv_add_output_filter(nullptr, nullptr);
  qv_putch('c');
  EXPECT_EQ(row(0), "abc");
}

TEST_F(ConsoleInterface, ScrollingSwitchAndLineClear) {
  print("hello");
  qv_locate(2, 0);
  qv_clrtoeol();
  EXPECT_EQ(row(0), "he");
  qv_enable_scrolling(0);
  EXPECT_FALSE(sc0.getFlags() & TS_SCROLL);
  qv_enable_scrolling(1);
  EXPECT_TRUE(sc0.getFlags() & TS_SCROLL);
  qv_enable_ansi_mode(1);
  EXPECT_TRUE(screen_putch_enable_ansi_mode);
  qv_enable_ansi_mode(0);
  qv_cls();
  EXPECT_EQ(row(0), "");
  // Clearing the screen keeps the cursor, which still stands in column 2 from the locate above.
  EXPECT_EQ(qv_pos_x(), 2);
}

TEST_F(ConsoleInterface, KeysWaitingAndRead) {
  EXPECT_EQ(qv_kbhit(), 0);
  keys(u"q");
  // Asking for a waiting key leaves it in place, so the read that follows still gets it.
  EXPECT_NE(qv_kbhit(), 0);
  EXPECT_EQ(qv_getch(), 'q');
  EXPECT_EQ(qv_kbhit(), 0);
}

}  // namespace
