#include <climits>
#include "display_fixture.h"
#include "graphics/disp_gfx.h"

using Pixels = std::set<std::pair<int, int>>;

class PixelDrawing : public VideoMemory {};

TEST_F(PixelDrawing, ClipRule) {
  // 320 x 480 of video memory: the first off-screen row is drawn, row 480
  // is not; negative coordinates fall outside, 65536 wraps to 0.
  Graphics::setPixelSafe(5, 240, 1);
  Graphics::setPixelSafe(5, 480, 2);
  Graphics::setPixelSafe(-1, 3, 2);
  Graphics::setPixelSafe(320, 3, 2);
  Graphics::setPixelSafe(65536 + 7, 65536 + 9, 3);
  EXPECT_EQ(pixelsOf(1), (Pixels{{5, 240}}));
  EXPECT_EQ(countOf(2), 0u);
  EXPECT_EQ(pixelsOf(3), (Pixels{{7, 9}}));
}

TEST_F(PixelDrawing, Lines) {
  Graphics::drawLine(0, 0, 0, 0, 1);
  EXPECT_EQ(pixelsOf(1), (Pixels{{0, 0}}));
  Graphics::drawLine(-5, 10, 5, 10, 2);
  Pixels row;
  for (int x = 0; x <= 5; x++)
    row.insert({x, 10});
  EXPECT_EQ(pixelsOf(2), row);
  // A steep line from the far end: each row has one pixel, both ends drawn.
  Graphics::drawLine(20, 40, 17, 30, 3);
  Pixels steep = pixelsOf(3);
  EXPECT_EQ(steep.size(), 11u);
  EXPECT_TRUE(steep.count({20, 40}) && steep.count({17, 30}));
  Graphics::drawLineRgb(0, 100, 3, 100, 1, 2, 3);
  EXPECT_EQ(countOf(0xFF030201), 4u);
}

TEST_F(PixelDrawing, Rectangles) {
  struct {
    int w, h;
    size_t outline, fill;
  } cases[] = {{1, 1, 1, 0}, {5, 1, 5, 0}, {1, 4, 4, 0}, {2, 2, 4, 0},
               {3, 3, 8, 1}, {10, 10, 36, 64}, {-3, 3, 12, 0}};
  for (auto &c : cases) {
    clear(0);
    Graphics::drawRect(50, 50, c.w, c.h, 1, 2);
    EXPECT_EQ(countOf(1), c.outline) << c.w << "x" << c.h;
    EXPECT_EQ(countOf(2), c.fill) << c.w << "x" << c.h;
  }
  clear(0);
  Graphics::drawRect(10, 10, 3, 3, 1, 2);
  EXPECT_EQ(pixelsOf(2), (Pixels{{11, 11}}));
}

TEST_F(PixelDrawing, VideoFillIsAFilledRectangle) {
  disp.Video::fillRect(10, 10, 20, 15, 4);
  EXPECT_EQ(countOf(4), 50u);
  EXPECT_TRUE(pixelsOf(4).count({19, 14}));
  disp.Video::fillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5);
}

TEST_F(PixelDrawing, Circles) {
  Graphics::drawCircle(100, 100, 0, 1, 0);
  EXPECT_EQ(pixelsOf(1), (Pixels{{100, 100}}));
  clear(0);
  Graphics::drawCircle(100, 100, 1, 1, 2);
  EXPECT_EQ(pixelsOf(1), (Pixels{{100, 101}, {100, 99}, {101, 100}, {99, 100}}));
  EXPECT_EQ(pixelsOf(2), (Pixels{{100, 100}}));  // the row y, then overdrawn ends
  clear(0);
  // r = 4 ends one step early: (x0 +- 3, y0 +- 3) is not drawn.
  Graphics::drawCircle(100, 100, 4, 1, 0);
  Pixels ring = pixelsOf(1);
  EXPECT_FALSE(ring.count({103, 103}));
  EXPECT_TRUE(ring.count({104, 100}) && ring.count({100, 96}));
  // Symmetric in all eight octants.
  for (auto p : ring) {
    int dx = p.first - 100, dy = p.second - 100;
    EXPECT_TRUE(ring.count({100 - dx, 100 + dy}) && ring.count({100 + dy, 100 + dx}));
  }
}

// Nothing lands outside video memory, and nothing takes for ever, whatever
// the coordinates: the canaries around video memory stay as they were.
TEST_F(PixelDrawing, ExtremeCoordinatesStayInside) {
  GuardedPixels guard(disp.videoMemory());
  const int big[] = {INT_MIN, INT_MIN + 1, -65536, -32769, -1, 0, 319, 479, 32767, 65535, 65536,
                     INT_MAX};
  for (int a : big)
    for (int b : big) {
      Graphics::setPixelSafe(a, b, 1);
      Graphics::drawLine(a, b, b, a, 1);
      Graphics::drawRect(a, b, a, b, 1, 2);
      Graphics::drawCircle(a, b, b, 1, 2);
    }
  EXPECT_CANARIES_INTACT(guard, "video memory");
}

TEST_F(PixelDrawing, RaisesPixelsChanged) {
  auto composed = [](int x, int y) {
    return ((uint32_t *)disp.composition()->pixels)[y * disp.composition()->pitch / 4 + x];
  };
  disp.compose();
  at(2, 2) = 9;  // behind the device's back: not composed
  disp.compose();
  EXPECT_EQ(composed(2, 2), 0u);
  Graphics::setPixelSafe(1, 1, 5);
  disp.compose();
  EXPECT_EQ(composed(1, 1), 5u);
  EXPECT_EQ(composed(2, 2), 9u);
}
