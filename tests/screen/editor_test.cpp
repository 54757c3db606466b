#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "file_size_limit.h"
#include "screen/qv_conio.h"
#include "screen_fixture.h"

namespace {

const char16_t ENTER = 13, BS = 8, LEFT = CK_LEFT, RIGHT = CK_RIGHT, UP = CK_UP, DOWN = CK_DOWN;

TEST_F(TextScreen, EnterHandsOverTheLineUnderTheCursor) {
  uint8_t r;
  EXPECT_EQ(edit(u"PRINT 1\r", &r), "PRINT 1");
  EXPECT_EQ(r, 2);
  // Back on the line, from anywhere in it.
  sc0.locate(3, 0);
  EXPECT_EQ(edit(u"\r"), "PRINT 1");
  // An empty row gives an empty text.
  sc0.locate(0, 5);
  EXPECT_EQ(edit(u"\r"), "");
}

TEST_F(TextScreen, ScreenEditorLineForNativeCode) {
  keys(u"  \r");
  char *blank = qv_screened_get_line();
  ASSERT_NE(blank, nullptr);  // blanks are text; the first one stays
  EXPECT_STREQ(blank, " ");
  free(blank);
  sc0.locate(0, 3);
  keys(u"\r");
  EXPECT_EQ(qv_screened_get_line(), nullptr);
  // A row filled to its last cell continues into the empty row below.
  sc0.locate(0, 5);
  std::string full(53, 'w');
  print(full.c_str());
  sc0.locate(0, 6);
  keys(u"\r");
  char *line = qv_screened_get_line();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::string(line), full);
  free(line);
}

TEST_F(TextScreen, EditingALineInPlace) {
  print("10 PRNT 5");
  sc0.locate(0, 0);
  // Right to the N, insert the I; Delete the 5 and type 6.
  EXPECT_EQ(edit(std::u16string(5, RIGHT) + u"I" + std::u16string(3, RIGHT) + char16_t(CK_DELETE) +
                 u"6\r"),
            "10 PRINT 6");
  // Backspace deletes the character left of the cursor.
  sc0.locate(10, 0);
  EXPECT_EQ(edit(std::u16string(1, BS) + u"7\r"), "10 PRINT 7");
  // Insert toggles overwrite mode.
  sc0.locate(3, 0);
  EXPECT_EQ(edit(std::u16string(1, CK_INSERT) + u"LPRINT\r"), "10 LPRINT7");
}

TEST_F(TextScreen, LogicalLinesLongerThanARow) {
  std::string text(60, 'a');
  print(text.c_str());
  sc0.locate(0, 2);
  print("other");
  uint8_t r;
  // From the middle of the first row: both rows of the line, and the rows
  // from the cursor to its end.
  sc0.locate(20, 0);
  EXPECT_EQ(edit(u"\r", &r), text);
  EXPECT_EQ(r, 3);
  // Enter at column 0 of the row that the line runs into.
  sc0.locate(0, 1);
  EXPECT_EQ(edit(u"\r"), text);
  // Three rows, the cursor in the middle one.
  std::string longer(120, 'b');
  sc0.locate(0, 10);
  print(longer.c_str());
  sc0.locate(7, 11);
  EXPECT_EQ(edit(u"\r", &r), longer);
  EXPECT_EQ(r, 3);
}

TEST_F(TextScreen, InsertingAtTheBottomScrollsTheLineUp) {
  std::string text(52, 'c');
  sc0.locate(0, 29);
  print(text.c_str());
  sc0.locate(0, 29);
  edit(u"d\r");
  // The line needs a second row: the window scrolled and the cursor went up
  // with the text.
  EXPECT_EQ(row(28), "d" + text);
  EXPECT_EQ(row(29), "");
  EXPECT_EQ(sc0.c_y(), 28);
  EXPECT_EQ(sc0.c_x(), 1);
}

TEST_F(TextScreen, BackspaceAtColumnZeroAndControlKeys) {
  print("ab");
  sc0.locate(0, 0);
  edit(std::u16string(1, BS) + u"\r");
  EXPECT_EQ(row(0), "b");
  // Ctrl-D clears the row; Ctrl-N on the last row does nothing.
  sc0.locate(0, 29);
  print("last");
  sc0.locate(0, 29);
  keys(u"\x0e");
  EXPECT_EQ(edit(u"\r"), "last");
  EXPECT_EQ(edit(u"\x04\r"), "");
}

TEST_F(TextScreen, CtrlEnterOpensAnEmptyRowBelowTheLine) {
  print("one");
  sc0.locate(0, 1);
  print("two");
  sc0.locate(0, 0);
  // Ctrl+Enter: the key event of the Enter carries the Ctrl flag.
  SDL_KeyboardEvent ev{};
  ev.type = SDL_KEYDOWN;
  ev.keysym.scancode = SDL_SCANCODE_RETURN;
  ev.keysym.mod = KMOD_LCTRL;
  TKeyboard::push(ev);
  uint8_t r = sc0.edit();
  free(sc0.takeEditBuffer());
  EXPECT_EQ(r, 2);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "two");
}

TEST_F(TextScreen, CursorKeysMoveOverTheScreen) {
  print("first line");
  sc0.locate(0, 1);
  print("2nd");
  sc0.locate(8, 0);
  keys(std::u16string(1, DOWN));  // to the nearest text at the left
  keys(std::u16string(1, UP));
  keys(std::u16string(1, LEFT));
  EXPECT_EQ(edit(u"\r"), "first line");
  // Enter leaves the cursor where it was; the top loop moves on.
  EXPECT_EQ(sc0.c_x(), 1);
  EXPECT_EQ(sc0.c_y(), 0);
  sc0.locate(5, 5);
  keys(std::u16string(1, CK_HOME));
  EXPECT_EQ(edit(u"x\r"), "x");
  EXPECT_EQ(row(5), "x");
}

TEST_F(TextScreen, PagingAndScrollingInProgramLines) {
  store("10 A=1");
  store("20 B=2");
  store("30 C=3");
  // Page Up at (0, 0) on line 20 lists line 10 above it.
  sc0.locate(0, 0);
  print("20 B=2");
  sc0.locate(0, 0);
  keys(std::u16string(1, CK_PAGE_UP));
  EXPECT_EQ(edit(u"\r"), "10 A=1");
  EXPECT_EQ(row(1), "20 B=2");
  // Down on the last row below the last program line: one plain scroll.
  sc0.cls();
  sc0.locate(0, 29);
  print("30 C=3");
  sc0.locate(0, 29);
  keys(std::u16string(1, DOWN));
  edit(u"\r");
  EXPECT_EQ(row(28), "30 C=3");
  EXPECT_EQ(row(29), "");
  // Page Down at the bottom under line 10 lists line 20 there.
  sc0.cls();
  sc0.locate(0, 29);
  print("10 A=1");
  sc0.locate(0, 29);
  keys(std::u16string(1, CK_PAGE_DOWN));
  edit(u"\r");
  EXPECT_EQ(row(28), "10 A=1");
  EXPECT_EQ(row(29), "20 B=2");
}

TEST_F(TextScreen, ShiftDownListsTheNextProgramLine) {
  store("10 A=1");
  store("20 B=2");
  print("10 A=1");
  sc0.locate(0, 0);
  keys(std::u16string(1, CK_SHIFT_DOWN));
  EXPECT_EQ(edit(u"\r"), "20 B=2");
  EXPECT_EQ(sc0.c_y(), 1);
}

TEST_F(TextScreen, RowsThatAreNotProgramLines) {
  const struct {
    const char *text;
    int number;
  } cases[] = {
    {"10 PRINT", 10}, {"0 PRINT", -1}, {"40000 PRINT", -1}, {"10PRINT", -1},
    {"10 ", -1},      {"x10 A", -1},   {"32767 A", 32767},  {"65546 A", 10},
  };
  for (const auto &c : cases) {
    sc0.cls();
    sc0.locate(0, 0);
    print(c.text);
    EXPECT_EQ(sc0.getLineNum(0), c.number) << c.text;
  }
}

// The editor writes screenshots into the working directory.
class Screenshots : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    char tmpl[] = "/tmp/qv_shots_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    if (chdir(old) != 0) {}
    system(("rm -rf " + dir).c_str());
    TextScreen::TearDown();
  }
  static bool exists(const char *name) {
    struct stat st;
    return stat(name, &st) == 0;
  }
  std::string dir;
  char old[4096];
};

TEST_F(Screenshots, PrintScreenTakesTheFirstFreeName) {
  fclose(fopen("screen_0000.png", "w"));
  fclose(fopen("screen_0001.png", "w"));
  print("picture");
  keys(std::u16string(1, CK_PRINT_SCREEN));
  edit(u"\r");
  ASSERT_TRUE(exists("screen_0002.png"));
  // A PNG of the mode's size.
  FILE *f = fopen("screen_0002.png", "rb");
  unsigned char head[24];
  ASSERT_EQ(fread(head, 1, 24, f), 24u);
  fclose(f);
  EXPECT_EQ(memcmp(head, "\x89PNG", 4), 0);
  EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], 320);
  EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], 240);
}

TEST_F(Screenshots, TheHotKeyOfTheRunLoopSavesOneToo) {
  ASSERT_TRUE(ps2_inject(CK_PRINT_SCREEN));
  EXPECT_EQ(process_hotkeys(ps2peek(), false), 0);
  EXPECT_TRUE(exists("screen_0000.png"));
  EXPECT_EQ(ps2read(), 0);  // taken from the queue
}

// On a full disk the screenshot fails quietly and leaves no half picture.
TEST_F(Screenshots, AFullDiskLeavesNoFile) {
  print("picture");
  std::string out = with_file_size_limit(64, [] {
    ps2_inject(CK_PRINT_SCREEN);
    return std::to_string(process_hotkeys(ps2peek(), false));
  });
  EXPECT_EQ(out, "0");
  EXPECT_FALSE(exists("screen_0000.png"));
  EXPECT_EQ(system("test -z \"$(ls -A)\""), 0);
}

}  // namespace
