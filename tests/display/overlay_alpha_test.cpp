/*
 * Compares the alpha blending routines with the formula computed one pixel at a time. Test rows
 * are packed with px(), blended by a routine, and checked for the mixed colour channels and for
 * the background's alpha, which the output keeps whatever the foreground's alpha is. Further tests
 * cover row strides, widths that leave a tail, blending in place, and groups that mix opaque and
 * transparent pixels.
 */
#include <gtest/gtest.h>
#include <vector>
#include "alpha-lib/overlay_alpha.h"

// The arguments are background, foreground, output, the stride shared by background and output,
// rows, width and the foreground's stride. Strides and width count pixels, not bytes.
typedef void (*blend_fn)(const uint32_t *, const uint32_t *, uint32_t *, int, int, int, int);

// Red goes in the lowest byte, alpha in the highest. Nothing is masked, so a value over 255 would
// spill into the next channel; callers keep theirs in range.
static uint32_t px(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

// Every fg channel value, alpha and bg channel value: one row of 256 bg
// values per (alpha, fg) pair, the value in all three channels at once.
TEST(OverlayAlpha, FormulaExhaustive) {
  std::vector<uint32_t> bg(256), fg(256), out(256);
  for (int a = 0; a < 256; a++) {
    for (int f = 0; f < 256; f++) {
      for (int b = 0; b < 256; b++) {
        // Green runs against red and blue, so swapped channels would show. The factor 7 is odd, so
        // the background alpha also takes each of the 256 values once.
        bg[b] = px(b, 255 - b, b, (b * 7) & 255);
        fg[b] = px(f, f, 255 - f, a);
      }
      overlay_alpha_stride_div255_round_approx(bg.data(), fg.data(), out.data(), 256, 1, 256, 256);
      for (int b = 0; b < 256; b++) {
        // Adding 128, multiplying by 257 and shifting by 16 divides by 255 with rounding. For fc =
        // 255, bc = 0 and a = 128 the sum is 32640, and 32768 * 257 >> 16 gives 128.
        auto want = [&](int fc, int bc) { return (((fc * a + bc * (255 - a)) + 128) * 257) >> 16; };
        uint32_t expect = px(want(f, b), want(f, 255 - b), want(255 - f, b), (b * 7) & 255);
        // A plain comparison keeps the 16.7 million checks quick, and FAIL leaves the test at the
        // first wrong pixel.
        if (out[b] != expect)
          FAIL() << "a=" << a << " f=" << f << " b=" << b << " got " << std::hex << out[b]
                 << " want " << expect;
      }
    }
  }
}

TEST(OverlayAlpha, OpaqueGivesForegroundTransparentGivesBackground) {
  std::vector<uint32_t> bg(256), fg(256), out(256);
  for (int v = 0; v < 256; v++) {
    bg[v] = px(255 - v, v, 3, 77);
    fg[v] = px(v, 255 - v, 200, 255);
  }
  overlay_alpha_stride_div255_round_approx(bg.data(), fg.data(), out.data(), 256, 1, 256, 256);
  for (int v = 0; v < 256; v++)
    EXPECT_EQ(out[v], (fg[v] & 0xFFFFFF) | (77u << 24));
  // Clearing the top byte makes the same colours wholly transparent, so the output must equal the
  // background, alpha included.
  for (auto &f : fg)
    f &= 0xFFFFFF;
  overlay_alpha_stride_div255_round_approx(bg.data(), fg.data(), out.data(), 256, 1, 256, 256);
  EXPECT_EQ(out, bg);
}

// The other members of the group differ only in the division.
TEST(OverlayAlpha, DivisionVariants) {
  // Each routine is paired with its own division. A sum of 128 tells rounding (1) from floor (0),
  // and 255 * 255 tells the divisors apart: 255 when divided by 255, but 254 when divided by 256.
  struct {
    blend_fn fn;
    int (*div)(int);
  } cases[] = {
    {overlay_alpha_stride_div255_round, [](int t) { return ((t + 128) * 257) >> 16; }},
    {overlay_alpha_stride_div255_floor, [](int t) { return t / 255; }},
    {overlay_alpha_stride_div256_round, [](int t) { return (t + 128) >> 8; }},
    {overlay_alpha_stride_div256_floor, [](int t) { return t >> 8; }},
  };
  std::vector<uint32_t> bg(256), fg(256), out(256);
  // Steps of 5 still reach both ends, as 255 is 51 * 5.
  for (auto &c : cases)
    for (int a = 0; a < 256; a += 5) {
      for (int i = 0; i < 256; i++) {
        bg[i] = px(i, 0, 255, 9);
        fg[i] = px(255 - i, 255, 0, a);
      }
      c.fn(bg.data(), fg.data(), out.data(), 256, 1, 256, 256);
      for (int i = 0; i < 256; i++) {
        // Red blends two changing values, green has only a foreground part and blue only a
        // background part.
        int r = c.div((255 - i) * a + i * (255 - a)), g = c.div(255 * a), b = c.div(255 * (255 - a));
        ASSERT_EQ(out[i], px(r, g, b, 9)) << "a=" << a << " i=" << i;
      }
    }
}

// Widths that are not a multiple of 8 read and write only their own pixels;
// strides step rows of bg/out and fg separately.
TEST(OverlayAlpha, RowsStridesAndTail) {
  for (int width : {0, 1, 7, 8, 9, 15, 17}) {
    // The strides differ from each other and exceed the widths, so a routine that stepped by the
    // width or mixed up the strides would write to the wrong places. Pixels from width to the
    // stride must keep the 0xDEADBEEF marker.
    const int rows = 3, stride = 20, fg_stride = 24;
    std::vector<uint32_t> bg(rows * stride, px(10, 20, 30, 40)), out(rows * stride + 8, 0xDEADBEEF);
    std::vector<uint32_t> fg(rows * fg_stride, px(200, 100, 50, 255));
    overlay_alpha_stride_div255_round_approx(bg.data(), fg.data(), out.data(), stride, rows, width,
                                             fg_stride);
    for (int y = 0; y < rows; y++)
      for (int x = 0; x < stride; x++)
        EXPECT_EQ(out[y * stride + x], x < width ? px(200, 100, 50, 40) : 0xDEADBEEF)
            << "width " << width << " at " << x << "," << y;
  }
}

TEST(OverlayAlpha, InPlaceOverBackground) {
  std::vector<uint32_t> dst(16, px(0, 0, 0, 255)), fg(16, px(255, 255, 255, 128));
  // The background is also the output. White at alpha 128 over black gives 128, and the alpha of
  // 255 stays.
  overlay_alpha_stride_div255_round_approx(dst.data(), fg.data(), dst.data(), 16, 1, 16, 16);
  for (uint32_t p : dst)
    EXPECT_EQ(p, px(128, 128, 128, 255));
}

TEST(OverlayAlpha, FastRunsOfEight) {
  std::vector<uint32_t> bg(16, px(0, 0, 0, 1)), fg(16, px(255, 0, 255, 255)), out(16);
  // This routine takes a single row and no strides; 16 pixels make two runs of eight.
  overlay_alpha_fast(bg.data(), fg.data(), out.data(), 16);
  for (uint32_t p : out)
    EXPECT_EQ(p, px(255, 0, 255, 1));
}

// Rows whose pixels mix wholly opaque and wholly transparent ones within
// one group of the blend, with and without a translucent one among them,
// blended in place and into a separate row: every pixel by the formula.
TEST(OverlayAlpha, MixedOpaqueAndTransparentGroups) {
  // The alphas repeat along the row. In the pattern of nine the opaque pixel falls at 0, 9, 18 up
  // to 63, so over 72 pixels it visits each position in a group of eight once. The pattern of
  // sixteen gives groups that are wholly opaque or wholly transparent.
  const std::vector<std::vector<int>> alphas = {
      {0, 255}, {255, 255, 255, 0}, {0, 0, 0, 0, 0, 0, 0, 255}, {255, 0, 0, 0, 0, 0, 0, 0, 0},
      {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 255, 77}};
  auto want = [](uint32_t b, uint32_t f) {
    uint32_t a = f >> 24, out = b & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      uint32_t fc = f >> shift & 255, bc = b >> shift & 255;
      out |= ((fc * a + bc * (255 - a) + 128) * 257 >> 16) << shift;
    }
    return out;
  };
  for (size_t k = 0; k < alphas.size(); k++) {
    for (bool in_place : {false, true}) {
      const int n = 72;
      std::vector<uint32_t> bg(n), fg(n), out(n, 0xDEADBEEF);
      for (int i = 0; i < n; i++) {
        bg[i] = px(i * 3, 255 - i, i * 7 & 255, 200);
        fg[i] = px(255 - i * 2, i * 5 & 255, 90, alphas[k][i % alphas[k].size()]);
      }
      // Blending in place overwrites bg, so the expected values need this copy.
      std::vector<uint32_t> before = bg;
      uint32_t *dst = in_place ? bg.data() : out.data();
      overlay_alpha_stride_div255_round_approx(bg.data(), fg.data(), dst, n, 1, n, n);
      for (int i = 0; i < n; i++)
        ASSERT_EQ(want(before[i], fg[i]), dst[i]) << "pattern " << k << " pixel " << i
                                                  << (in_place ? " in place" : "");
    }
  }
}
