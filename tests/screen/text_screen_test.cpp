#include "screen_fixture.h"
#include "graphics/bg_windows.h"
#include "graphics/qv_bg.h"
#include "startup.h"
#include "system/basic_config.h"

namespace {

TEST_F(TextScreen, GridOfTheModeAndLocateClamps) {
  EXPECT_EQ(sc0.getWidth(), 53);
  EXPECT_EQ(sc0.getHeight(), 30);
  sc0.locate(100, 100);
  EXPECT_EQ(sc0.c_x(), 52);
  EXPECT_EQ(sc0.c_y(), 29);
  sc0.locate(3, 4);
  sc0.locate(-1, 5);
  EXPECT_EQ(sc0.c_x(), 3);
  EXPECT_EQ(sc0.c_y(), 5);
  EXPECT_EQ(sc0.vpeek(-1, 0), 0u);
  EXPECT_EQ(sc0.vpeek(53, 0), 0u);
}

TEST_F(TextScreen, OutputWrapsAtTheLastColumnAndScrollsAtTheBottom) {
  sc0.locate(0, 29);
  for (int i = 0; i < 53; i++) sc0.putch('a' + i % 26);
  // The last row was filled: the window scrolled and the cursor stays on it.
  EXPECT_EQ(sc0.c_y(), 29);
  EXPECT_EQ(sc0.c_x(), 0);
  EXPECT_EQ(row(28).size(), 53u);
  EXPECT_EQ(row(29), "");
}

TEST_F(TextScreen, WithoutScrollingTheLastRowIsOverwritten) {
  sc0.setFlags(sc0.getFlags() & ~TS_SCROLL);
  sc0.locate(0, 29);
  for (int i = 0; i < 53; i++) sc0.putch('x');
  sc0.putch('y');
  EXPECT_EQ(sc0.c_y(), 29);
  EXPECT_EQ(row(29)[0], 'y');
  EXPECT_EQ(row(28), "");
}

TEST_F(TextScreen, TypingIntoTheLastColumnOpensARowBelow) {
  sc0.locate(0, 1);
  print("below");
  sc0.locate(52, 0);
  sc0.Insert_char('Z');
  // The logical line goes on in a row of its own; "below" moved down.
  EXPECT_EQ(sc0.vpeek(52, 0), (uint32_t)'Z');
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "below");
  EXPECT_EQ(sc0.c_x(), 0);
  EXPECT_EQ(sc0.c_y(), 1);
}

TEST_F(TextScreen, InsertModeShiftsTheRestOfTheLine) {
  print("ACD");
  sc0.locate(1, 0);
  sc0.Insert_char('B');
  EXPECT_EQ(row(0), "ABCD");
  EXPECT_EQ(sc0.c_x(), 2);
  // Overwrite mode replaces the cell instead.
  sc0.setFlags(sc0.getFlags() & ~TS_INSERT);
  sc0.Insert_char('x');
  EXPECT_EQ(row(0), "ABxD");
}

TEST_F(TextScreen, InsertedTextThatReachesTheLastColumnKeepsTheNextLineApart) {
  std::string line(51, 'a');
  print(line.c_str());
  sc0.locate(0, 1);
  print("next");
  sc0.locate(0, 0);
  sc0.Insert_char('b');  // 52 cells: one short of the last column
  EXPECT_EQ(row(1), "next");
  sc0.Insert_char('c');  // 53 cells: the run reaches the last column
  EXPECT_EQ(row(0).size(), 53u);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "next");
}

TEST_F(TextScreen, DeletePullsTheLogicalLineBack) {
  std::string line(53, 'a');
  print(line.c_str());
  print("bc");
  sc0.locate(0, 0);
  sc0.delete_char();
  EXPECT_EQ(row(0).size(), 53u);
  EXPECT_EQ(sc0.vpeek(52, 0), (uint32_t)'b');
  EXPECT_EQ(row(1), "c");
  sc0.locate(5, 3);
  sc0.delete_char();  // an empty cell: nothing happens
  EXPECT_EQ(row(3), "");
}

TEST_F(TextScreen, CursorTravelsOnlyOverText) {
  print("ab");
  sc0.locate(0, 1);
  sc0.movePosPrevChar();  // the row above ends before its last cell
  EXPECT_EQ(sc0.c_y(), 1);
  sc0.locate(0, 0);
  sc0.movePosNextChar();
  sc0.movePosNextChar();
  sc0.movePosNextChar();  // stops behind the text
  EXPECT_EQ(sc0.c_x(), 2);
  std::string full(53, 'f');
  sc0.locate(0, 4);
  print(full.c_str());
  print("g");
  sc0.locate(0, 5);
  sc0.movePosPrevChar();  // row 4 continues into row 5
  EXPECT_EQ(sc0.c_x(), 52);
  EXPECT_EQ(sc0.c_y(), 4);
  sc0.locate(20, 0);
  sc0.moveLineEnd();
  EXPECT_EQ(sc0.c_x(), 2);
  sc0.moveBottom();
  EXPECT_EQ(sc0.c_y(), 5);
  EXPECT_EQ(sc0.c_x(), 0);
}

TEST_F(TextScreen, InsertedRowAndRefreshKeepCellColours) {
  sc0.setColor(0xFF0000FF, 0xFF000000);
  print("red");
  sc0.setColor(0xFFFFFFFF, 0xFF000000);
  sc0.Insert_newLine(29);  // at the last row: nothing
  sc0.Insert_newLine(0);
  EXPECT_EQ(row(0), "red");
  EXPECT_EQ(sc0.colorAt(0, 0).fg, 0xFF0000FFu);
  sc0.refresh();
  EXPECT_EQ(sc0.colorAt(2, 0).fg, 0xFF0000FFu);
}

TEST_F(TextScreen, BlockScrollMovesCellsAndIgnoresEmptyRectangles) {
  print("abc");
  sc0.cscroll(0, 0, 0, 5, 2);
  EXPECT_EQ(row(0), "abc");
  sc0.cscroll(0, 0, 4, 1, 2);  // right
  EXPECT_EQ(row(0), " abc");
  sc0.cscroll(0, 0, 4, 1, 3);  // left
  EXPECT_EQ(row(0), "abc");
  sc0.cscroll(0, 0, 3, 2, 1);  // down
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "abc");
}

int inject_x(int c, void *) { return c ? c : 'x'; }
int swallow_b(int c, void *) { return c == 'b' ? 0 : c; }

TEST_F(TextScreen, FiltersOnInputAndOutput) {
  tTVscreen screen;  // a screen of its own: filters are never removed
  screen.add_input_filter(inject_x, nullptr);
  EXPECT_EQ(screen.get_ch(true), 'x');
  screen.add_output_filter(swallow_b, nullptr);
  EXPECT_EQ(screen.filter_output('b'), 0);
  EXPECT_EQ(screen.filter_output('a'), 'a');
}

TEST_F(TextScreen, CursorBlinksEveryThirtyOneFrames) {
  sc0.show_curs(true);
  int changes = 0;
  uint8_t shown = sc0.getFlags() & TS_CURSOR_SHOWN;
  for (int frame = 0; frame < 63; frame++) {
    sc0.updateCursor();
    uint8_t now = sc0.getFlags() & TS_CURSOR_SHOWN;
    if (now != shown) changes++;
    shown = now;
  }
  EXPECT_EQ(changes, 2);
}

TEST_F(TextScreen, FontChangeClampsTheCursorAndRefusesUnknownFonts) {
  sc0.locate(52, 29);
  sc0.setFontByIndex(4);  // 8 x 8: 40 x 30
  EXPECT_EQ(sc0.getWidth(), 40);
  EXPECT_EQ(sc0.c_x(), 39);
  EXPECT_FALSE(sc0.setFontByName("no such font", 8, 8));
  EXPECT_EQ(sc0.getWidth(), 40);
  // The smallest cells FONT allows still fit in the buffer.
  EXPECT_TRUE(sc0.setFontByName("lexis", 4, 4));
  EXPECT_EQ(sc0.getWidth(), 80);
  EXPECT_EQ(sc0.getHeight(), 60);
  sc0.locate(79, 59);
  sc0.putch('e');
  EXPECT_EQ(sc0.vpeek(79, 58), (uint32_t)'e');  // scrolled up by one row
}

}  // namespace

// After an error at the prompt a full-screen background gives up the last
// five text rows, and the text screen moves there with the text layer; the
// next GOTO, CONT and the like give both back.
TEST_F(TextScreen, ErrorAtThePromptShrinksTheBackgroundAndTheText) {
  install_text_screen_hooks();
  int rows = sc0.getHeight();
  ASSERT_EQ(0, qv_bg_set_size(0, 64, 64));
  ASSERT_EQ(0, qv_bg_set_window(0, 0, 0, disp.width(), disp.height()));
  ASSERT_EQ(0, qv_bg_enable(0));
  sc0.locate(3, 7);
  resize_windows();
  EXPECT_EQ(5, sc0.getHeight());
  EXPECT_EQ((rows - 5) * f_height, qv_bg_win_height(0));
  EXPECT_EQ(0, sc0.c_x());
  EXPECT_EQ(0, sc0.c_y());
  restore_windows();
  EXPECT_EQ(rows, sc0.getHeight());
  EXPECT_EQ(disp.height(), qv_bg_win_height(0));
  EXPECT_EQ(3, sc0.c_x());
  EXPECT_EQ(7, sc0.c_y());
  qv_bg_disable(0);
}

// The platform text ends in the last column whatever its language: it is
// aligned by cells, and Russian and Japanese take two or three bytes a cell.
TEST_F(TextScreen, StartupScreenRightAlignsThePlatformByCells) {
  for (int language : {0, 4, 5}) {
    SCOPED_TRACE(language);
    CONFIG.language = (uint8_t)language;
    startup_screen();
    std::string platform = gettext("unknown/SDL");
    std::string line = row(7);
    ASSERT_GE(line.size(), platform.size());
    EXPECT_EQ(line.substr(line.size() - platform.size()), platform);
    EXPECT_EQ(utf8len(line.c_str()), (size_t)sc0.getWidth()) << line;
  }
  CONFIG.language = 0;
}
