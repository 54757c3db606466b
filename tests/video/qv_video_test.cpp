// The video group of the C interface on video memory of mode 12 (320 x 240,
// 480 rows in all): copies, scrolls, points and the checks of each.
#include <climits>
#include <cstring>
#include <string>
#include "display_fixture.h"
#include "error.h"
#include "graphics/colorspace.h"
#include "graphics/qv_video.h"

namespace {

// Runs the qv_ graphics functions on real video memory and compares pixels, return values and
// error details with worked-out results. Most copy and scroll checks first fill memory through
// numbered(), so that a pixel's value tells where it came from, and then compare with number() or
// with a snapshot taken before the call. SetUp selects true colour and clears the error state,
// because colour conversion depends on the shared colour space and some tests change it.
class VideoInterface : public VideoMemory {
protected:
  void SetUp() override {
    VideoMemory::SetUp();
    err = 0;
    err_expected = nullptr;
    csp.setColorSpace(CS_TRUECOLOR);
  }
  // Every pixel of video memory numbered after its position.
  static void numbered() {
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++) at(x, y) = (uint32_t)(y << 12 | x) + 1;
  }
  // Coordinates stay below 4096, so x fits into the low 12 bits and no two pixels share a number.
  // Adding 1 keeps 0 free for emptied pixels: 10,10 gives 40960 + 10 + 1 = 40971.
  static uint32_t number(int x, int y) { return (uint32_t)(y << 12 | x) + 1; }
  static std::string detail() { return err_expected ? err_expected : ""; }
};

// Copies clipped as the screen statements document them: what lands where.
TEST_F(VideoInterface, BlitClipsSourceAndDestination) {
  struct Case {
    int sx, sy, dx, dy, w, h;
    // In the first case five of the 20 columns fall left of the screen, so the copy starts at
    // source column 5 and 15 columns land at 0.
    int fx, fy, tx, ty, cw, ch;  // the copy that results; cw 0 = none
  } cases[] = {
    {0, 0, -5, 0, 20, 10, 5, 0, 0, 0, 15, 10},      // negative destination cuts the source
    {0, 0, 0, -3, 4, 10, 0, 3, 0, 0, 4, 7},
    {310, 0, 0, 0, 50, 2, 310, 0, 0, 0, 10, 2},      // source past the right edge
    {0, 0, 300, 0, 50, 2, 0, 0, 300, 0, 20, 2},      // destination past the right edge
    {0, 470, 0, 0, 5, 50, 0, 470, 0, 0, 5, 10},      // source past the last row
    {0, 0, 0, 475, 5, 50, 0, 0, 0, 475, 5, 5},       // destination past the last row
    {0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0},           // SIZE 0, h copies nothing
    {0, 0, INT_MIN, 0, 10, 10, 0, 0, 0, 0, 0, 0},    // far away: nothing
    {0, 0, INT_MAX, INT_MAX, 10, 10, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, INT_MIN, 10, 10, 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    // Memory is renumbered for each case, as the previous copy has changed it.
    numbered();
    auto before = snapshot();
    err = 0;
    EXPECT_EQ(qv_blit(c.sx, c.sy, c.dx, c.dy, c.w, c.h), 0);
    EXPECT_EQ(err, 0);
    int W = disp.width();
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < W; x++) {
        // A cw of 0 makes this false everywhere, so the whole memory must then equal the snapshot.
        bool inside = c.cw && x >= c.tx && x < c.tx + c.cw && y >= c.ty && y < c.ty + c.ch;
        // In the first case pixel 0,0 must hold number(5, 0), which is 6.
        uint32_t want = inside ? number(c.fx + x - c.tx, c.fy + y - c.ty) : before[(size_t)y * W + x];
        if (at(x, y) != want) {
          ADD_FAILURE() << "blit " << c.sx << "," << c.sy << " to " << c.dx << "," << c.dy
                        << " size " << c.w << "," << c.h << ": pixel " << x << "," << y;
          // One wrong copy could report up to 320 x 480 pixels, so the test ends at the first
          // mismatch.
          return;
        }
      }
  }
}

TEST_F(VideoInterface, BlitRangeErrorsChangeNothing) {
  struct Case {
    int sx, sy, w, h;
    const char *detail;
  } cases[] = {
    {320, 0, 1, 1, "from 0 to 319"}, {-1, 0, 1, 1, "from 0 to 319"},
    {0, 480, 1, 1, "from 0 to 479"}, {0, -1, 1, 1, "from 0 to 479"},
    {0, 0, 321, 1, "from 0 to 320"}, {0, 0, -1, 1, "from 0 to 320"},
    {0, 0, 1, 481, "from 0 to 480"}, {0, 0, 1, -1, "from 0 to 480"},
  };
  numbered();
  auto before = snapshot();
  for (const Case &c : cases) {
    err = 0;
    EXPECT_EQ(qv_blit(c.sx, c.sy, 0, 0, c.w, c.h), -1);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(detail(), c.detail);
    EXPECT_EQ(qv_blit_alpha(c.sx, c.sy, 0, 0, c.w, c.h), -1);
  }
  // The snapshot is compared after the loop, so one check covers both blit functions in every
  // case.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(VideoInterface, AlphaBlitBlendsOverTheDestination) {
  // Source pixels 0 and 1 are opaque and fully transparent; their destinations are 10 and 11.
  at(0, 0) = pixel_rgba(200, 100, 0, 255);
  at(10, 0) = pixel_rgba(0, 0, 0, 255);
  at(1, 0) = pixel_rgba(200, 100, 0, 0);
  at(11, 0) = pixel_rgba(1, 2, 3, 77);
  ASSERT_EQ(qv_blit_alpha(0, 0, 10, 0, 2, 1), 0);
  EXPECT_EQ(at(10, 0), pixel_rgba(200, 100, 0, 255));
  // A transparent source pixel leaves the destination with its own alpha.
  EXPECT_EQ(at(11, 0), pixel_rgba(1, 2, 3, 77));
}

TEST_F(VideoInterface, GscrollMovesByOnePixelAndChecksTheRectangle) {
  numbered();
  ASSERT_EQ(qv_gscroll(10, 10, 14, 12, 3), 0);
  // Direction 3 moves pixels right here, while in qv_cscroll 3 moves cells left.
  EXPECT_EQ(at(11, 10), number(10, 10));
  EXPECT_EQ(at(14, 12), number(13, 12));
  // The column that the move vacates is filled with 0, and column 15, just outside the rectangle,
  // keeps its pixel.
  EXPECT_EQ(at(10, 11), 0u);
  EXPECT_EQ(at(15, 10), number(15, 10));
  numbered();
  // Any direction other than 0 to 3 scrolls up.
  ASSERT_EQ(qv_gscroll(0, 0, 4, 4, 7), 0);
  EXPECT_EQ(at(2, 0), number(2, 1));
  EXPECT_EQ(at(2, 4), 0u);
  ASSERT_EQ(qv_gscroll(0, 0, 4, 4, -1), 0);

  // Corners are inclusive, so 320 and 480 are already one too far. A rectangle one pixel wide or
  // high, such as 5,0 to 5,5, is refused as well, although qv_cscroll accepts a single cell.
  const int bad[][4] = {{-1, 0, 5, 5}, {0, -1, 5, 5}, {5, 0, 5, 5}, {0, 5, 5, 5},
                        {0, 0, 320, 5}, {0, 0, 5, 480}, {6, 0, 5, 5}};
  numbered();
  auto before = snapshot();
  for (auto &r : bad) {
    err = 0;
    err_expected = "stale";
    EXPECT_EQ(qv_gscroll(r[0], r[1], r[2], r[3], 0), -1);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(err_expected, nullptr);
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(VideoInterface, PointReadsOffScreenRowsAndChecksBoth) {
  // Row 300 lies below the 240 visible rows but inside the 480 rows of memory.
  at(7, 300) = 0x12345678;
  EXPECT_EQ(qv_point(7, 300), 0x12345678u);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(qv_point(320, 0), 0u);
  EXPECT_EQ(detail(), "from 0 to 319");
  err = 0;
  EXPECT_EQ(qv_point(0, 480), 0u);
  EXPECT_EQ(detail(), "from 0 to 479");
  err = 0;
  // The first failing coordinate names the range.
  EXPECT_EQ(qv_point(-1, -1), 0u);
  EXPECT_EQ(detail(), "from 0 to 319");
}

TEST_F(VideoInterface, RectLineAndCircleFromTheirCorners) {
  qv_rect(10, 10, 10, 10, 5, 0);
  EXPECT_EQ(countOf(5), 1u);
  EXPECT_EQ(at(10, 10), 5u);
  clear(0);
  qv_rect(0, 0, 9, 9, 5, 6);
  // Ten pixels a side give an outline of 4 x 10 - 4 = 36 and an inside of 8 x 8 = 64.
  EXPECT_EQ(countOf(5), 36u);
  EXPECT_EQ(countOf(6), 64u);
  clear(0);
  // Colour 0 is the text foreground colour.
  qv_color(0xFF00FF00, 0);
  qv_line(0, 0, 10, 10, 0);
  // Both end points are drawn, hence 11 pixels for a distance of 10.
  EXPECT_EQ(countOf(0xFF00FF00), 11u);
  clear(0);
  // A negative radius draws like its absolute value: the circle reaches 50 + 3 and 50 - 3.
  qv_circle(50, 50, -3, 9, 0);
  EXPECT_EQ(at(53, 50), 9u);
  EXPECT_EQ(at(50, 47), 9u);
  clear(0);
  // Corners at the ends of the int range neither hang nor write outside.
  qv_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 2);
  qv_line(INT_MIN, 0, INT_MAX, 0, 3);
  qv_circle(INT_MAX, INT_MIN, INT_MIN, 4, 4);
  qv_pset(-1, 480, 5);
  // Colour 5 is used by the qv_pset call alone, so a count of 0 shows that the point outside was
  // dropped.
  EXPECT_EQ(countOf(5), 0u);
}

TEST_F(VideoInterface, ColoursConvertInEachSpace) {
  EXPECT_EQ(qv_rgb(255, 0, 0), pixel_rgba(255, 0, 0, 255));
  // Components are clamped to 0 to 255, not wrapped.
  EXPECT_EQ(qv_rgb(300, -1, 128), pixel_rgba(255, 0, 128, 255));
  EXPECT_EQ(qv_rgb_indexed(255, 0, 0), pixel_rgba(255, 0, 0, 255));
  EXPECT_EQ(qv_rgb_from_indexed(255), 255u);
  ASSERT_EQ(qv_palette(1, -1, -1, -1, 1), 0);
  EXPECT_EQ(qv_rgb_indexed(999, 999, 999), 15u);
  // qv_rgb still returns a full pixel value while an indexed space is selected.
  EXPECT_EQ(qv_rgb(255, 255, 255), pixel_rgba(255, 255, 255, 255));
  ASSERT_EQ(qv_palette(0, 7, 3, 6, 1), 0);
  EXPECT_EQ(csp.colorSpace(), 0);
  EXPECT_EQ(color_cache_state.palette, 0);
  // Weights with true colour select it and leave the palette search alone.
  ASSERT_EQ(qv_palette(2, 1, 1, 1, 0), 0);
  EXPECT_EQ(csp.colorSpace(), CS_TRUECOLOR);
  EXPECT_EQ(color_cache_state.palette, 0);
  // The 3 is the second weight of the previous qv_palette call; the 1 passed with true colour was
  // not stored.
  EXPECT_EQ(color_cache_state.sat_weight, 3);

  EXPECT_EQ(qv_palette(3, -1, -1, -1, 1), -1);
  EXPECT_EQ(detail(), "from 0 to 2");
  EXPECT_EQ(qv_palette(1, 8, 0, 0, 1), -1);
  EXPECT_EQ(detail(), "from -1 to 7");
  EXPECT_EQ(qv_palette(1, 0, 0, -2, 1), -1);
  // The three refused calls ask for spaces 3 and 1, and neither replaces true colour.
  EXPECT_EQ(csp.colorSpace(), CS_TRUECOLOR);
}

TEST_F(VideoInterface, BorderChecksItsOperandsInOrder) {
  struct Case {
    int a, b, x, w;
    int result;
    // The second operand is checked before the first, so 154, 256 reports the range up to 255. The
    // width limit is what remains to the right of x: 320 - 300 = 20. A value of -1 is accepted for
    // both x and width.
    const char *detail;
  } cases[] = {
    {0, 0, -1, -1, 0, ""},         {153, 255, 0, 320, 0, ""},
    {0, 256, 0, 0, -1, "from 0 to 255"}, {154, 0, 0, 0, -1, "from 0 to 153"},
    {154, 256, 0, 0, -1, "from 0 to 255"}, {0, 0, 321, 0, -1, "from -1 to 320"},
    {0, 0, 300, 21, -1, "from -1 to 20"}, {0, 0, -2, 0, -1, "from -1 to 320"},
  };
  for (const Case &c : cases) {
    err = 0;
    err_expected = nullptr;
    EXPECT_EQ(qv_border(c.a, c.b, c.x, c.w), c.result) << c.a << "," << c.b << "," << c.x;
    EXPECT_EQ(detail(), c.detail);
  }
}

TEST_F(VideoInterface, ModeTable) {
  EXPECT_EQ(qv_num_modes(), 20);
  // Both sizes are input and output: the wanted size goes in and the chosen mode's width comes
  // back.
  int w = 300, h = 200;
  EXPECT_EQ(qv_mode_from_size(&w, &h), 3);
  EXPECT_EQ(w, 320);
  w = 2000, h = 2000;
  EXPECT_EQ(qv_mode_from_size(&w, &h), 0);
  EXPECT_EQ(w, 460);
  ASSERT_EQ(qv_mode_size(13, &w, &h), 0);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 270);
  // The marker -7 shows that a refused mode number leaves the caller's width untouched.
  w = h = -7;
  EXPECT_EQ(qv_mode_size(20, &w, &h), -1);
  EXPECT_EQ(qv_mode_size(-1, &w, &h), -1);
  EXPECT_EQ(detail(), "from 0 to 19");
  EXPECT_EQ(w, -7);
  EXPECT_EQ(qv_psize_width(), 320);
  EXPECT_EQ(qv_psize_height(), 240);
  EXPECT_EQ(qv_psize_lastline(), 480);
}

}  // namespace
