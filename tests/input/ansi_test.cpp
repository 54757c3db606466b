/*
 * Feeds escape sequences a byte at a time to the screen's output routine and checks the cursor,
 * rows, colours and the message printed for a sequence that is not handled. The parser keeps its
 * state in the global vt between bytes, so the fixture resets it, the mode flags and the colours
 * before each test. The last tests cover the terminal side of sc0: term_putch builds characters
 * from UTF-8 bytes, and term_getch turns injected keys or queued text into a byte stream.
 */
#include "screen_fixture.h"
#include "graphics/colorspace.h"
#include "system/basic_config.h"

namespace {

class Ansi : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    vt = vt_state();
    screen_putch_enable_ansi_mode = true;
    screen_putch_enable_reverse = false;
    sc0.setColor(theme_color(1), theme_color(0));
  }
  void TearDown() override {
    screen_putch_enable_ansi_mode = false;
    TextScreen::TearDown();
  }
  // Prints the text, ESC written as "~" for readability; what went to
  // standard output.
  static std::string ansi(const std::string &s) {
    // The parser reports what it cannot handle on standard output, so an empty result means the
    // sequence passed without a message.
    testing::internal::CaptureStdout();
    for (char c : s) video_putch(c == '~' ? 27 : (uint8_t)c, false);
    return testing::internal::GetCapturedStdout();
  }
  static std::pair<int, int> cursor() { return {sc0.c_x(), sc0.c_y()}; }
  static std::pair<int, int> at(int x, int y) { return {x, y}; }
};

TEST_F(Ansi, CursorMoves) {
  // Parameters are row;column counted from 1: 5;10 lands on x 9, y 4, and 0 counts as 1. Down and
  // right stop at the last row 29 and column 52, but an up or left move that would pass the edge
  // is dropped whole: 3A from row 1 stays there.
  struct { const char *seq; int x0, y0, x, y; } cases[] = {
    {"~[5;10H", 0, 0, 9, 4}, {"~[H", 7, 7, 0, 0}, {"~[0;0H", 7, 7, 0, 0},
    {"~H", 7, 7, 0, 0}, {"~[3A", 4, 1, 4, 1}, {"~[A", 4, 1, 4, 0},
    {"~[2B", 4, 1, 4, 3}, {"~[99B", 4, 1, 4, 29}, {"~[C", 4, 1, 5, 1},
    {"~[500C", 4, 1, 52, 1}, {"~[5D", 4, 1, 4, 1}, {"~[4D", 4, 1, 0, 1},
    {"~[7G", 4, 1, 6, 1}, {"~[0`", 4, 1, 0, 1}, {"~[9d", 4, 1, 4, 8},
    {"~[3;4f", 0, 0, 3, 2}, {"\b", 4, 1, 3, 1}, {"\b", 0, 1, 0, 1},
    {"~[99999999999999A", 4, 1, 4, 1},
  };
  for (auto c : cases) {
    sc0.locate(c.x0, c.y0);
    EXPECT_EQ(ansi(c.seq), "") << c.seq;
    EXPECT_EQ(cursor(), at(c.x, c.y)) << c.seq;
    // State 0 is the parser at rest: the final byte ended the sequence.
    EXPECT_EQ(vt.state, 0) << c.seq;
  }
}

TEST_F(Ansi, Erasing) {
  print("line0\nline1\nline2\n");
  sc0.locate(2, 1);
  ansi("~[2J");
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(cursor(), at(2, 1));
  ansi("~[H");
  EXPECT_EQ(cursor(), at(0, 0));

  print("abcdef\nghijkl\nmnopqr");
  sc0.locate(3, 1);
  ansi("~[K");
  EXPECT_EQ(row(1), "ghi");
  // The part left of the cursor is overwritten with spaces, which row() returns; the cells erased
  // to the line end do not show up in it.
  ansi("~[1K");
  EXPECT_EQ(row(1), "   ");
  EXPECT_EQ(cursor(), at(3, 1));
  ansi("~[2K");
  EXPECT_EQ(row(1), "");
  sc0.locate(2, 0);
  ansi("~[J");
  EXPECT_EQ(row(0), "ab");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(ansi("~[1J"), "ANSI: unimplemented ed 1\n");
  EXPECT_EQ(ansi("~[3J"), "ANSI: unknown ed 3\n");
}

TEST_F(Ansi, InsertingAndDeleting) {
  print("row0\nrow1\nrow2");
  sc0.locate(1, 1);
  ansi("~[L");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "row1");
  EXPECT_EQ(row(3), "row2");
  // Deletes rows 1 and 2, the blank one and "row1", so "row2" moves up to row 1.
  ansi("~[2M");
  EXPECT_EQ(row(1), "row2");
  EXPECT_EQ(row(0), "row0");
  sc0.locate(1, 0);
  ansi("~[2P");
  EXPECT_EQ(row(0), "r0");
  ansi("~[@");
  EXPECT_EQ(row(0), "r 0");
  sc0.locate(1, 1);
  // Repeats the character left of the cursor: the r in column 0 is copied over "ow2".
  ansi("~[3b");
  EXPECT_EQ(row(1), "rrrr");
  sc0.locate(0, 1);
  ansi("~[3X");
  EXPECT_EQ(row(1), "   r");
  EXPECT_EQ(cursor(), at(0, 1));
  ansi("~[S");
  EXPECT_EQ(row(0), "   r");
  ansi("~[T");
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "   r");
  sc0.locate(2, 2);
  // The tab is stored as character 9 in the cell under the cursor.
  ansi("~[I");
  EXPECT_EQ(sc0.vpeek(2, 2), 9u);
}

TEST_F(Ansi, GraphicRendition) {
  ansi("~[31mR");
  EXPECT_EQ(sc0.colorAt(0, 0).fg, theme_color(9));
  EXPECT_EQ(sc0.colorAt(0, 0).bg, theme_color(0));
  // Parameter 1 leaves the foreground alone, so it is still the colour set by 31.
  ansi("~[1;44mB");
  EXPECT_EQ(sc0.colorAt(1, 0).fg, theme_color(9));
  EXPECT_EQ(sc0.colorAt(1, 0).bg, theme_color(8));
  ansi("~[mN");
  EXPECT_EQ(sc0.colorAt(2, 0).fg, theme_color(1));
  EXPECT_EQ(sc0.colorAt(2, 0).bg, theme_color(0));
  // The background code is the foreground code plus 10 and gives the same theme entry; 33 and 37
  // share entry 1.
  struct { int v, theme; } colours[] = {
    {30, 0}, {31, 9}, {32, 10}, {33, 1}, {34, 8}, {35, 7}, {36, 4}, {37, 1},
  };
  for (auto c : colours) {
    ansi("~[" + std::to_string(c.v) + ";" + std::to_string(c.v + 10) + "m");
    EXPECT_EQ(fg_color, theme_color(c.theme)) << c.v;
    EXPECT_EQ(bg_color, theme_color(c.theme)) << c.v + 10;
  }
  ansi("~[39;49m");
  EXPECT_EQ(fg_color, theme_color(1));
  EXPECT_EQ(bg_color, theme_color(0));
  // A second 7 must not swap the colours back, so reverse has to be tracked as a flag.
  ansi("~[7m~[7m");
  EXPECT_TRUE(screen_putch_enable_reverse);
  EXPECT_EQ(fg_color, theme_color(0));
  ansi("~[27m");
  EXPECT_FALSE(screen_putch_enable_reverse);
  EXPECT_EQ(fg_color, theme_color(1));
  ansi("~[7m~[0m");
  EXPECT_FALSE(screen_putch_enable_reverse);
  EXPECT_EQ(fg_color, theme_color(1));
  EXPECT_EQ(ansi("~[1;2;3;4;5m"), "ANSI: unknown sgr 3\n");
  EXPECT_EQ(ansi("~[8m"), "ANSI: unimplemented sgr 8\n");
  // A sequence ending in x also resets the colours, here undoing the 32 before it.
  ansi("~[32m~[x");
  EXPECT_EQ(fg_color, theme_color(1));
}

TEST_F(Ansi, UnknownAndPrivateSequences) {
  EXPECT_EQ(ansi("~[?25l"), "");
  EXPECT_EQ(ansi("~[=3C"), "");
  EXPECT_EQ(row(0), "");
  // The number in the message is the parser state: 1 after ESC, 2 after the bracket, 3 after a
  // question mark. The byte that did not fit is then printed as text, which is why the row gains
  // an l.
  EXPECT_EQ(ansi("~[25l"), "ANSI: unknown 2 l (p0 25 p1 0)\n");
  EXPECT_EQ(row(0), "l");
  EXPECT_EQ(ansi("~Q"), "ANSI: unknown 1 Q (p0 0 p1 0)\n");
  EXPECT_EQ(row(0), "lQ");
  EXPECT_EQ(ansi("~[?5C"), "ANSI: unknown 3 C (p0 5 p1 0)\n");
  // A new escape abandons an unfinished sequence and its parameters.
  sc0.locate(5, 5);
  // Had the 12 survived, H would go to row 11 instead of the top.
  EXPECT_EQ(ansi("~[12~[H"), "");
  EXPECT_EQ(cursor(), at(0, 0));
  // Bell and NUL are swallowed.
  EXPECT_EQ(ansi("\a"), "");
  EXPECT_EQ(row(0), "lQC");
  EXPECT_EQ(vt.state, 0);
}

// A sequence split over several prints still works.
TEST_F(Ansi, SequenceSplitOverCalls) {
  ansi("~[1");
  ansi("0;");
  // The digits 1 and 0 from separate calls join to 10, giving row 10, column 3, or x 2, y 9.
  ansi("3H");
  EXPECT_EQ(cursor(), at(2, 9));
}

// Printing ESC switches ANSI mode on by itself.
TEST_F(Ansi, EscapeTurnsAnsiModeOn) {
  // The fixture has switched the mode on, so it must be off here for the test to show anything.
  screen_putch_enable_ansi_mode = false;
  print("abc");
  c_putch(27, 0);
  EXPECT_TRUE(screen_putch_enable_ansi_mode);
  print("[2J");
  EXPECT_EQ(row(0), "");
}

TEST_F(Ansi, TerminalOutputAssemblesUtf8) {
  for (uint8_t b : {0xC3, 0xA9}) sc0.term_putch(b);
  EXPECT_EQ(row(0), "é");
  // A lead byte without its continuation becomes a question mark, and the byte that broke it is
  // still printed.
  for (uint8_t b : {0xC3, 0x41}) sc0.term_putch(b);
  EXPECT_EQ(row(0), "é?A");
  for (uint8_t b : {0xE2, 0x82, 0xAC}) sc0.term_putch(b);
  EXPECT_EQ(row(0), "é?A€");
  // An invalid lead byte and its four stray continuation bytes give one question mark in all.
  for (uint8_t b : {0xFF, 0x80, 0x80, 0x80, 0x80}) sc0.term_putch(b);
  EXPECT_EQ(row(0), "é?A€?");
  sc0.term_putch('z');
  EXPECT_EQ(row(0), "é?A€?z");
}

TEST_F(Ansi, TerminalInputBytes) {
  struct { uint16_t key; std::vector<int> bytes; } cases[] = {
    {CK_UP, {27, '[', 'A'}}, {CK_DOWN, {27, '[', 'B'}}, {CK_LEFT, {27, '[', 'D'}},
    {CK_RIGHT, {27, '[', 'C'}}, {CK_HOME, {27, '[', 'H'}}, {CK_DELETE, {27, '[', '3', '~'}},
    {CK_INSERT, {27, '[', 'L'}}, {CK_PAGE_DOWN, {27, '[', 'G'}}, {CK_PAGE_UP, {27, '[', 'I'}},
    {CK_END, {27, '[', 'F'}}, {395, {27, '[', 'M'}}, {404, {27, '[', 'V'}},
    {8, {127}}, {'a', {'a'}}, {405, {0xC6, 0x95}}, {0x20AC, {0xE2, 0x82, 0xAC}},
  };
  // One key can give several bytes, one per call, and -1 marks the end. Code 405 is 0x195 and goes
  // out as UTF-8, C6 95.
  for (auto c : cases) {
    ASSERT_TRUE(ps2_inject(c.key));
    for (int b : c.bytes) EXPECT_EQ(sc0.term_getch(), b) << c.key;
    EXPECT_EQ(sc0.term_getch(), -1) << c.key;
  }
  sc0.term_queue_input("hi");
  EXPECT_EQ(sc0.term_getch(), 'h');
  EXPECT_EQ(sc0.term_getch(), 'i');
  EXPECT_EQ(sc0.term_getch(), -1);
}

}  // namespace
