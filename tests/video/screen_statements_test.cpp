// The screen and graphics statements run as direct lines on the text screen
// of mode 12 (320 x 240, 53 x 30 cells of 6 x 8).
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "graphics/colorspace.h"
#include "graphics/qv_video.h"
#include "screen/builtin_fonts.h"
#include "screen/qv_conio.h"
#include "screen_fixture.h"

namespace {

// Feeds BASIC lines to the interpreter as if typed directly and checks the effect on pixels,
// cells, the cursor, variables and the returned error code. run() is the path that the statements
// take: it converts the text in lbuf, executes it, then hands back the error while keeping its
// detail text in last_detail. SetUp switches the window off, selects true colour and blanks video
// memory, since statements act on that shared state and the pixel counts assume a background of 0.
class ScreenStatements : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    qv_window_off();
    csp.setColorSpace(CS_TRUECOLOR);
    clearPixels(0);
  }
  // Runs one direct line; its error code (the error is cleared).
  uint8_t run(const char *line) {
    // The line goes through the shared buffer lbuf, and text longer than the buffer is cut off.
    snprintf(lbuf, sizeof lbuf, "%s", line);
    err = 0;
    err_expected = nullptr;
    b->toktoi(true);
    // A line that fails conversion is not executed, so its conversion error is what run() returns.
    if (!err) b->icom();
    uint8_t e = err;
    // The detail is copied because the next run() resets err_expected before a test might look at
    // it.
    last_detail = err_expected ? err_expected : "";
    err = 0;
    return e;
  }
  // Rows are pitch pixels apart, which need not equal the visible width.
  static uint32_t &px(int x, int y) { return disp.pixels()[(size_t)y * disp.pitch() + x]; }
  static void clearPixels(uint32_t v) {
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++) px(x, y) = v;
  }
  static size_t countOf(uint32_t v) {
    size_t n = 0;
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++) n += px(x, y) == v;
    return n;
  }
  std::string last_detail;
};

TEST_F(ScreenStatements, ColorTakesColourNumbersOfTheSpace) {
  ASSERT_EQ(run("COLOR 255"), 0);
  EXPECT_EQ(fg_color, 255u);  // red with alpha 0 in true colour
  EXPECT_EQ(bg_color, 0u);
  ASSERT_EQ(run("COLOR RGB(255, 0, 0)"), 0);
  EXPECT_EQ(fg_color, pixel_rgba(255, 0, 0, 255));
  ASSERT_EQ(run("COLOR 1, 2, 3"), 0);
  EXPECT_EQ(fg_color, 1u);
  EXPECT_EQ(bg_color, 2u);
  EXPECT_EQ(cursor_color, 3u);
  ASSERT_EQ(run("PALETTE 1"), 0);
  ASSERT_EQ(run("COLOR 15, 300"), 0);
  EXPECT_EQ(fg_color, pixel_rgba(255, 255, 255, 255));
  // The colour number wraps to a byte in this space: 300 - 256 = 44.
  EXPECT_EQ(bg_color, csp.fromIndexed(44));
  EXPECT_EQ(run("COLOR"), ERR_SYNTAX);
}

TEST_F(ScreenStatements, LinesRectanglesAndCircles) {
  run("COLOR RGB(0, 255, 0)");
  uint32_t fg = fg_color;
  ASSERT_EQ(run("LINE 100, 100, 110, 110"), 0);
  EXPECT_EQ(countOf(fg), 11u);
  clearPixels(0);
  // Colour 0 selects the text foreground, so the count matches the line drawn without a colour.
  ASSERT_EQ(run("LINE 100, 100, 110, 110, 0"), 0);
  EXPECT_EQ(countOf(fg), 11u);
  clearPixels(0);
  ASSERT_EQ(run("RECT 10, 10, 10, 10, 7"), 0);
  EXPECT_EQ(countOf(7), 1u);
  clearPixels(0);
  ASSERT_EQ(run("RECT 100, 100, 109, 109, 7, 8"), 0);
  // Corners 100 and 109 are both included, making a square of ten pixels a side: 36 on the border,
  // 64 inside.
  EXPECT_EQ(countOf(7), 36u);
  EXPECT_EQ(countOf(8), 64u);
  clearPixels(0);
  ASSERT_EQ(run("CIRCLE 50, 50, 1, 7, 8"), 0);
  // With radius 1 the outline passes through the direct neighbours of the centre.
  EXPECT_EQ(px(49, 50), 7u);
  EXPECT_EQ(px(50, 51), 7u);
  // CIRCLE and RECT without a fill leave the inside alone.
  clearPixels(0);
  ASSERT_EQ(run("RECT 100, 100, 109, 109, 7, 0"), 0);
  EXPECT_EQ(countOf(7), 36u);
  ASSERT_EQ(run("PSET 5, 300, $FF123456"), 0);
  EXPECT_EQ(px(5, 300), 0xFF123456u);
  EXPECT_EQ(run("PSET 5, 300"), ERR_SYNTAX);
  EXPECT_EQ(run("RECT 1, 2, 3"), ERR_SYNTAX);
}

TEST_F(ScreenStatements, BlitWithNegativeDestination) {
  for (int x = 0; x < 20; x++) px(x, 200) = 100 + x;
  // Source columns 5 to 19 land on 0 to 14 of the same row. The ranges overlap, so a pixel must be
  // read before the copy overwrites it.
  ASSERT_EQ(run("BLIT 0, 200 TO -5, 200 SIZE 20, 10"), 0);
  for (int x = 0; x < 15; x++) EXPECT_EQ(px(x, 200), 105u + x);
  // Column 15 lies past the 15 copied columns and keeps its own value, 100 + 15.
  EXPECT_EQ(px(15, 200), 115u);
  ASSERT_EQ(run("BLIT 0, 0 TO 5, 5 SIZE 0, 10 ALPHA"), 0);
  // A comma can stand in neither for TO nor, in the next line, for SIZE.
  EXPECT_EQ(run("BLIT 0, 0, 5, 5 SIZE 1, 1"), ERR_SYNTAX);
  EXPECT_EQ(run("BLIT 0, 0 TO 5, 5, 1, 1"), ERR_SYNTAX);
  EXPECT_EQ(run("BLIT 320, 0 TO 5, 5 SIZE 1, 1"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 319");
}

TEST_F(ScreenStatements, GprintDrawsAtThePixelCursor) {
  ASSERT_EQ(run("COLOR RGB(255, 255, 255), RGB(0, 0, 1)"), 0);
  ASSERT_EQ(run("GPRINT 100, 300, \"A\";"), 0);
  // Counts foreground pixels within the one 6 x 8 cell whose top left corner is 100,300.
  size_t ink = 0;
  for (int y = 300; y < 308; y++)
    for (int x = 100; x < 106; x++) ink += px(x, y) == fg_color;
  EXPECT_GT(ink, 5u);
  EXPECT_EQ(px(99, 300), 0u);
  // One character advances the pixel cursor by the font width: 100 + 6.
  EXPECT_EQ(gcurs_x, 106);
  // Without the semicolon the line end is a cell of its own on the row.
  ASSERT_EQ(run("GPRINT 0, 310, \"AB\""), 0);
  // Three cells of 6 pixels: A, B and the line end.
  EXPECT_EQ(gcurs_x, 18);
  EXPECT_EQ(gcurs_y, 310);
  EXPECT_EQ(run("GPRINT 320, 0, \"A\""), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 319");
  EXPECT_EQ(run("GPRINT 0, 480, \"A\""), ERR_VALUE);
  EXPECT_EQ(run("GPRINT 0, 0"), ERR_SYNTAX);
}

TEST_F(ScreenStatements, FontKeepsTheCursorsPixelPosition) {
  ASSERT_EQ(run("LOCATE 10, 5"), 0);  // pixel 60, 40 in 6 x 8 cells
  ASSERT_EQ(run("FONT 1"), 0);        // cpc, 8 x 8
  EXPECT_EQ(b->ret_num[0], 1);
  EXPECT_EQ(qv_pos_x(), 8);           // ceil(60 / 8)
  EXPECT_EQ(qv_pos_y(), 5);
  ASSERT_EQ(run("FONT \"lexis\" SIZE 6, 8"), 0);
  EXPECT_EQ(b->ret_num[0], 0);
  // Column 8 of the wider font starts at pixel 64, and 64 / 6 is 10.67, rounded up to 11.
  // Switching there and back therefore doesn't return to column 10.
  EXPECT_EQ(qv_pos_x(), 11);          // ceil(64 / 6)
  // The marker shows that a failed FONT leaves the return slot alone, as well as the cursor.
  b->ret_num[0] = 42;
  ASSERT_EQ(run("LOCATE 12, 4"), 0);
  EXPECT_EQ(run("FONT \"nowhere\" SIZE 8, 8"), ERR_FONT);
  EXPECT_EQ(b->ret_num[0], 42);
  EXPECT_EQ(qv_pos_x(), 12);
  EXPECT_EQ(run("FONT 99"), ERR_VALUE);
  EXPECT_EQ(run("FONT \"cpc\" SIZE 3, 8"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 4 to 64");
  EXPECT_EQ(run("FONT \"cpc\", 8, 8"), ERR_SYNTAX);
}

TEST_F(ScreenStatements, WindowLocateAndCells) {
  ASSERT_EQ(run("WINDOW 10, 5, 20, 10"), 0);
  ASSERT_EQ(run("LOCATE 100, 100"), 0);
  // LOCATE clamps to the last cell of the 20 x 10 window instead of failing.
  EXPECT_EQ(qv_pos_x(), 19);
  EXPECT_EQ(qv_pos_y(), 9);
  ASSERT_EQ(run("CHAR 1, 1, 66"), 0);
  // The factors keep the three results in separate digits, so one value checks them all: 66 + 20 x
  // 1000 + 9 x 100000 = 920066.
  ASSERT_EQ(run("A = CHAR(1, 1) + CSIZE(0) * 1000 + POS(1) * 100000"), 0);
  EXPECT_EQ(b->nvar.var[0], 66 + 20000 + 900000);
  EXPECT_EQ(run("WINDOW -1, 0, 5, 5"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 52");
  ASSERT_EQ(run("WINDOW OFF"), 0);
  EXPECT_EQ(qv_csize_width(), 53);
  // Window cell 1,1 plus the origin 10,5 is screen cell 11,6.
  EXPECT_EQ(qv_char_get(11, 6), 66);
  EXPECT_EQ(run("CHAR 53, 0, 65"), ERR_VALUE);
  EXPECT_EQ(run("A = CHAR 1, 1"), ERR_PAREN);
  EXPECT_EQ(run("A = CSIZE(2)"), ERR_VALUE);
  EXPECT_EQ(run("A = POS(-1)"), ERR_VALUE);
  EXPECT_EQ(run("CSCROLL 0, 0, 0, 0"), ERR_SYNTAX);
  EXPECT_EQ(run("CSCROLL 5, 0, 0, 0, 0"), ERR_VALUE);
}

TEST_F(ScreenStatements, ScreenChangesModeOrResetsTheSameOne) {
  EXPECT_EQ(run("SCREEN 21"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 1 to 20");
  EXPECT_EQ(run("SCREEN 0"), ERR_VALUE);
  EXPECT_EQ(disp.width(), 320);

  ASSERT_EQ(run("SCREEN 14"), 0);
  // SCREEN counts modes from 1 while the C functions count from 0, so SCREEN 14 gives the 480 x
  // 270 size that qv_mode_size reports for 13.
  EXPECT_EQ(disp.width(), 480);
  // Video memory holds twice the visible rows: 2 x 270 = 540.
  EXPECT_EQ(disp.lastLine(), 540);
  ASSERT_EQ(run("A = PSIZE(2)"), 0);
  EXPECT_EQ(b->nvar.var[0], 540);
  int x, y;
  // Occupies part of the off-screen rows so that the later allocation can tell whether they were
  // released.
  ASSERT_TRUE(disp.allocBacking(100, 100, x, y));
  ASSERT_EQ(run("PALETTE 1"), 0);
  print("text");
  sc0.setCell(0, 1, 'q');
  // The same mode again: allocations, colour space and text are reset; the
  // mode stays.
  ASSERT_EQ(run("SCREEN 14"), 0);
  EXPECT_EQ(disp.width(), 480);
  EXPECT_EQ(csp.colorSpace(), CS_TRUECOLOR);
  EXPECT_EQ(qv_char_get(0, 1), 0);
  EXPECT_EQ(qv_pos_x(), 0);
  int x2, y2;
  // This block needs the whole off-screen half, rows 270 to 539, and fits only if the 100 x 100
  // block is gone.
  ASSERT_TRUE(disp.allocBacking(480, 270, x2, y2));
  EXPECT_EQ(y2, 270);
  // The prompt shows the cursor again; the mode change itself hides it.
  ASSERT_EQ(qv_screen(11), 0);
  EXPECT_EQ(disp.width(), 320);
  EXPECT_FALSE(sc0.cursor_enabled());
  EXPECT_EQ(qv_csize_width(), 320 / f_width);
}

TEST_F(ScreenStatements, VideoRegistersAreNotSupported) {
  EXPECT_EQ(run("VREG 1, 2"), ERR_NOT_SUPPORTED);
  EXPECT_EQ(run("VPOKE 1, 2"), ERR_NOT_SUPPORTED);
  EXPECT_EQ(run("A = VPEEK(1)"), ERR_NOT_SUPPORTED);
  EXPECT_EQ(run("A = VREG(1)"), ERR_NOT_SUPPORTED);
}

TEST_F(ScreenStatements, PointGscrollAndFunctionsNeedParentheses) {
  px(3, 400) = 77;
  ASSERT_EQ(run("A = POINT(3, 400)"), 0);
  EXPECT_EQ(b->nvar.var[0], 77);
  EXPECT_EQ(run("A = POINT 3, 400"), ERR_PAREN);
  EXPECT_EQ(run("A = RGB 1, 2, 3"), ERR_PAREN);
  EXPECT_EQ(run("A = PSIZE(3)"), ERR_VALUE);
  EXPECT_EQ(run("A = POINT(0, 480)"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 479");
  // Direction 0 moves the marker up one row and leaves 0 where it was.
  px(100, 101) = 5;
  ASSERT_EQ(run("GSCROLL 100, 100, 109, 109, 0"), 0);
  EXPECT_EQ(px(100, 100), 5u);
  EXPECT_EQ(px(100, 101), 0u);
  // A rectangle one pixel wide is refused without a range text, hence the empty detail.
  EXPECT_EQ(run("GSCROLL 9, 0, 9, 9, 0"), ERR_VALUE);
  EXPECT_EQ(last_detail, "");
}

TEST_F(ScreenStatements, LoadFontFromAFile) {
  char dir[] = "/tmp/qv_fonts_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/blocky.ttf";
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(font_cpc_ttf, 1, font_cpc_ttf_size, f);
  fclose(f);
  // Indexes start at 0, so the count before loading is the index that the new font receives.
  int count = qv_font_count();
  ASSERT_EQ(run(("LOAD FONT \"" + path + "\"").c_str()), 0);
  ASSERT_EQ(run("FONT \"blocky\" SIZE 16, 16"), 0);
  EXPECT_EQ(b->ret_num[0], count);
  // 320 / 16 = 20 columns in the new font.
  EXPECT_EQ(qv_csize_width(), 20);
  EXPECT_EQ(run(("LOAD FONT \"" + path + "\"").c_str()), ERR_FONT);
  EXPECT_EQ(last_detail, "font already exists");
  // An empty name loads nothing and is no error.
  EXPECT_EQ(run("LOAD FONT \"\""), 0);
  EXPECT_EQ(run("LOAD FONT \"/nonexistent/x.ttf\""), ERR_FILE_OPEN);
  unlink(path.c_str());
  rmdir(dir);
}

TEST_F(ScreenStatements, ListfontsPrintsEveryInstance) {
  ASSERT_EQ(run("LISTFONTS"), 0);
  // The index and the name are each padded to eight columns, and the cell size follows.
  EXPECT_EQ(row(0), "0       lexis   6x8");
  EXPECT_EQ(row(1), "1       cpc     8x8");
  EXPECT_EQ(row(4), "4       hp100lx 8x8");
}

TEST_F(ScreenStatements, PaletteAndBorderOperands) {
  ASSERT_EQ(run("PALETTE 1, 7, 4, 7, 1"), 0);
  EXPECT_EQ(csp.colorSpace(), 1);
  EXPECT_EQ(run("PALETTE 3"), ERR_VALUE);
  EXPECT_EQ(run("PALETTE 1, 8, 4, 7, 1"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from -1 to 7");
  EXPECT_EQ(run("PALETTE 1, 7, 4, 7, 2"), ERR_VALUE);
  // PALETTE takes the space number alone or with its further operands; stopping after the first
  // weight is a syntax error.
  EXPECT_EQ(run("PALETTE 1, 7"), ERR_SYNTAX);
  // BORDER a, b hands its operands over swapped: a is checked as 0..255.
  EXPECT_EQ(run("BORDER 256, 154"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 255");
  EXPECT_EQ(run("BORDER 0, 154"), ERR_VALUE);
  EXPECT_EQ(last_detail, "from 0 to 153");
  // Both operands at their upper limits are still accepted.
  ASSERT_EQ(run("BORDER 255, 153"), 0);
  ASSERT_EQ(run("BORDER 10, 20, 0, 320"), 0);
  ASSERT_EQ(run("VSYNC"), 0);
  // The colon must end VSYNC without being taken for the start of an operand.
  ASSERT_EQ(run("VSYNC : A = FRAME"), 0);
}

}  // namespace
