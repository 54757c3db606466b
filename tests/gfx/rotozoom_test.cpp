// Rotation and zoom of sprite pictures.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "graphics/rotozoom.h"

namespace {
struct Free {
  void operator()(rz_surface_t *s) const { rz_free(s); }
};
using Pic = std::unique_ptr<rz_surface_t, Free>;

// A w x h picture whose pixel (x, y) is 0xFF000000 | y << 8 | x + 1.
Pic numbered(int w, int h) {
  Pic p(rz_new(w, h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      p->pixels[y * w + x] = 0xFF000000u | (uint32_t)y << 8 | (uint32_t)(x + 1);
  return p;
}
uint32_t px(const Pic &p, int x, int y) { return p->pixels[y * p->w + x]; }
uint32_t num(int x, int y) { return 0xFF000000u | (uint32_t)y << 8 | (uint32_t)(x + 1); }
}  // namespace

TEST(Rotozoom, NullSourceGivesNull) {
  EXPECT_EQ(nullptr, rotozoomSurfaceXY(nullptr, 0, 1, 1, 0));
}

TEST(Rotozoom, ResultOwnsItsPixelsWithoutKey) {
  Pic src = numbered(5, 3);
  Pic out(rotozoomSurfaceXY(src.get(), 0, 1, 1, 0));
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->owns);
  EXPECT_EQ(0xFFFFFFFFu, out->key);
  EXPECT_EQ(out->w * 4, out->pitch);
}

TEST(Rotozoom, ScaleOneCopiesAndTinyAnglesCountAsNone) {
  Pic src = numbered(7, 5);
  for (double angle : {0.0, 0.0005, -0.001}) {
    Pic out(rotozoomSurfaceXY(src.get(), angle, 1, 1, 0));
    ASSERT_EQ(7, out->w) << angle;
    ASSERT_EQ(5, out->h) << angle;
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 7; x++)
        EXPECT_EQ(num(x, y), px(out, x, y));
  }
}

TEST(Rotozoom, ZoomSamplesNearestNeighbour) {
  Pic src = numbered(3, 2);
  Pic out(rotozoomSurfaceXY(src.get(), 0, 2, 1.5, 0));
  ASSERT_EQ(6, out->w);
  ASSERT_EQ(3, out->h);
  // Columns 0 0 1 1 2 2; rows: step 2/3 in 16.16 gives 0 0 1.
  const int cols[] = {0, 0, 1, 1, 2, 2}, rows[] = {0, 0, 1};
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 6; x++)
      EXPECT_EQ(num(cols[x], rows[y]), px(out, x, y)) << x << "," << y;
}

TEST(Rotozoom, ScaleZeroShrinksToOnePixel) {
  Pic src = numbered(16, 16);
  Pic out(rotozoomSurfaceXY(src.get(), 0, 0, 0, 0));
  EXPECT_EQ(1, out->w);
  EXPECT_EQ(1, out->h);
  EXPECT_EQ(num(0, 0), px(out, 0, 0));
}

TEST(Rotozoom, NegativeScaleMirrors) {
  Pic src = numbered(4, 3);
  Pic out(rotozoomSurfaceXY(src.get(), 0, -1, -1, 0));
  ASSERT_EQ(4, out->w);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++)
      EXPECT_EQ(num(3 - x, 2 - y), px(out, x, y));
}

TEST(Rotozoom, FortyFiveDegreesOfSixteenGivesTwentyFour) {
  Pic src = numbered(16, 16);
  Pic out(rotozoomSurfaceXY(src.get(), 45, 1, 1, 0));
  EXPECT_EQ(24, out->w);
  EXPECT_EQ(24, out->h);
  // The corners lie outside the turned square and stay transparent.
  EXPECT_EQ(0u, px(out, 0, 0));
  EXPECT_EQ(0u, px(out, 23, 23));
  EXPECT_NE(0u, px(out, 12, 12));
}

// Half a turn: sin(pi) is not quite 0, so the half sizes round up to 3
// and the picture is 6 x 6; destination (x, y) walks back to source
// (5 - x, 5 - y), and what falls outside the source stays transparent.
TEST(Rotozoom, HalfTurnSamplesBackwards) {
  Pic src = numbered(4, 4);
  Pic out(rotozoomSurfaceXY(src.get(), 180, 1, 1, 0));
  ASSERT_EQ(6, out->w);
  ASSERT_EQ(6, out->h);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 6; x++) {
      bool inside = x >= 2 && y >= 2;
      EXPECT_EQ(inside ? num(5 - x, 5 - y) : 0u, px(out, x, y)) << x << "," << y;
    }
}

TEST(Rotozoom, RotationScalesBothAxesByTheFirstFactor) {
  Pic src = numbered(10, 10);
  Pic a(rotozoomSurfaceXY(src.get(), 30, 2, 1, 0));
  Pic b(rotozoomSurfaceXY(src.get(), 30, 2, 5, 0));
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  EXPECT_GT(a->w, 20);
}

// Factors from a program can be anything: huge or not a number gives no
// picture instead of an allocation that overflows.
TEST(Rotozoom, AbsurdFactorsGiveNoPicture) {
  Pic src = numbered(8, 8);
  EXPECT_EQ(nullptr, rotozoomSurfaceXY(src.get(), 0, 1e9, 1, 0));
  EXPECT_EQ(nullptr, rotozoomSurfaceXY(src.get(), 33, 1e9, 1, 0));
  EXPECT_EQ(nullptr, rotozoomSurfaceXY(src.get(), 0, NAN, 1, 0));
  EXPECT_EQ(nullptr, rotozoomSurfaceXY(src.get(), INFINITY, 1, 1, 0));
  Pic big(rotozoomSurfaceXY(src.get(), 10, 100, 100, 0));
  EXPECT_TRUE(big);
}

TEST(Rotozoom, KeyedSourceFillsTheUncoveredCorners) {
  Pic src = numbered(8, 8);
  src->key = 0x00ABCDEF;
  Pic out(rotozoomSurfaceXY(src.get(), 45, 1, 1, 0));
  EXPECT_EQ(0x00ABCDEFu, px(out, 0, 0));
}
