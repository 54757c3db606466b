/*
 * Checks how colours become pixel values or palette numbers in the true-colour and the two palette
 * spaces. The tests switch the space through the shared disp object and then ask csp, whose
 * palette answers are compared with fixed numbers or with nearest(), an independent search over
 * all 256 entries. Answers of the fast lookup can come from color_cache, so the cache test also
 * reads and plants entries directly.
 */
#include <gtest/gtest.h>
#include "graphics/colorspace.h"
#include "sdl/sdlgfx.h"
#include "error_codes.h"

class ColorSpaces : public ::testing::Test {
protected:
  // disp outlives the test, so the space is put back here, which GoogleTest does even after a
  // failed ASSERT; otherwise a palette space would leak into the tests that follow.
  void TearDown() override { disp.setColorSpace(CS_TRUECOLOR); }
};

TEST_F(ColorSpaces, TrueColourNumbersArePixelValues) {
  disp.setColorSpace(CS_TRUECOLOR);
  EXPECT_EQ(csp.fromIndexed(255), 255u);
  EXPECT_EQ(csp.indexedColorFromRgb(255, 0, 0), 0xFF0000FFu);
  // Red is the lowest byte and alpha the highest; without an alpha argument the pixel is opaque.
  EXPECT_EQ(csp.colorFromRgb(1, 2, 3), 0xFF030201u);
  EXPECT_EQ(csp.colorFromRgba(1, 2, 3, 4), 0x04030201u);
}

TEST_F(ColorSpaces, Palettes) {
  // Palette 1: group 0 is grey, steps 0, 16 .. 112, then 143 .. 255.
  EXPECT_EQ(pals[1][7].r, 112);
  EXPECT_EQ(pals[1][8].g, 143);
  EXPECT_EQ(pals[1][15].b, 255);
  // Group 2 entry 15: 255 + 102 clamps to 255, 255 - 53 = 202.
  EXPECT_EQ(pals[1][47].r, 255);
  EXPECT_EQ(pals[1][47].g, 202);
  EXPECT_EQ(pals[1][47].b, 255);
  // Group 8 entry 0: blue 0 - 183 clamps to 0.
  EXPECT_EQ(pals[1][128].g, 35);
  EXPECT_EQ(pals[1][128].b, 0);
  EXPECT_EQ(pals[0][36].r, 255);
  EXPECT_EQ(pals[0][36].g, 80);
  EXPECT_EQ(pals[0][36].b, 230);
  EXPECT_EQ(pals[0][44].r, 250);
  EXPECT_EQ(pals[0][44].g, 95);
  EXPECT_EQ(pals[0][44].b, 246);
  for (int p = 0; p < 2; p++)
    EXPECT_EQ(pals[p][0].r + pals[p][0].g + pals[p][0].b, 0);
  // The raw table has three bytes per entry, so this is the red byte of entry 15.
  EXPECT_EQ(Colorspace::paletteData(1)[15 * 3], 255);
}

TEST_F(ColorSpaces, PaletteNumbers) {
  disp.setColorSpace(CS_PALETTE0);
  // Numbers wrap at 256: 300 - 256 = 44. That entry is (250, 95, 246), or FA, 5F, F6 in hex, which
  // gives the pixel on the next line.
  EXPECT_EQ(csp.fromIndexed(300), csp.fromIndexed(44));
  EXPECT_EQ(csp.fromIndexed(44), 0xFFF65FFAu);
  disp.setColorSpace(CS_PALETTE1);
  EXPECT_EQ(csp.fromIndexed(15), 0xFFFFFFFFu);
  EXPECT_EQ(csp.indexedColorFromRgb(255, 255, 255), 15u);
  EXPECT_EQ(color_cache_state.hue_weight, 7);
  EXPECT_EQ(color_cache_state.sat_weight, 4);
  EXPECT_EQ(color_cache_state.val_weight, 7);
}

// Reference search written out from the rules: weighted hue, saturation and
// value distance, grey requests without hue, lowest index on ties.
static uint32_t nearest(int pal, int hw, int sw, int vw, bool grey, int r, int g, int b) {
  // Integer arithmetic throughout, as rounding decides close matches. For (30, 30, 200) v is 200,
  // d is 170, s is 170 * 255 / 200 = 216 and h is 240. Black and greys get hue 0, which also
  // avoids a division by zero.
  auto hsv = [](int r, int g, int b, int *h, int *s, int *v) {
    *v = std::max({r, g, b});
    int m = std::min({r, g, b}), d = *v - m;
    *s = *v ? d * 255 / *v : 0;
    if (!*v || !d) *h = 0;
    else if (*v == r) *h = (g - b) * 60 / d;
    else if (*v == g) *h = (b - r) * 60 / d + 120;
    else *h = (r - g) * 60 / d + 240;
    // Red with more blue than green comes out negative: (255, 0, 51) gives -12, hence 348.
    if (*h < 0) *h += 360;
  };
  int h, s, v;
  hsv(r, g, b, &h, &s, &v);
  // Very dark, dark and dull, or nearly colourless requests count as grey, and so do weak blues.
  // Pure blue has hue 240 but s = v = 255, so it stays a colour.
  if (grey && (v < 15 || (v <= 39 && s <= 65) || s <= 9 ||
               (h >= 186 && h <= 264 && !(s >= 60 && v + s >= 190 && v >= 60)))) {
    s = 0;
    hw = 0;
  }
  long best = 2147483647;
  uint32_t res = 0;
  for (int i = 0; i < 256; i++) {
    const rgb_t &e = pals[pal][i];
    // An exact match wins before any distance is compared, even where the grey rule has dropped
    // the hue.
    if (e.r == r && e.g == g && e.b == b) return i;
    int ph, ps, pv;
    hsv(e.r, e.g, e.b, &ph, &ps, &pv);
    // Hue distance does not wrap round the circle: 350 and 10 are 340 apart, not 20.
    long d = (long)hw * abs(ph - h) + (long)sw * abs(ps - s) + (long)vw * abs(pv - v);
    if (d < best) { best = d; res = i; }
  }
  return res;
}

TEST_F(ColorSpaces, NearestColourOverASweep) {
  // The number selects the colour space and also indexes pals in nearest(). The steps below give
  // 16 * 18 * 6 = 1728 colours for each palette.
  for (int space : {0, 1}) {
    disp.setColorSpace(space);
    int hw = space ? 7 : 7, sw = space ? 4 : 3, vw = space ? 7 : 6;
    for (int r = 0; r < 256; r += 17)
      for (int g = 0; g < 256; g += 15)
        for (int b = 0; b < 256; b += 51)
          ASSERT_EQ(csp.indexedColorFromRgb(r, g, b), nearest(space, hw, sw, vw, true, r, g, b))
              << space << ": " << r << "," << g << "," << b;
  }
}

TEST_F(ColorSpaces, GreyRuleAndWeights) {
  disp.setColorSpace(CS_PALETTE1);
  // Dark grey: only saturation and value count.
  EXPECT_EQ(csp.indexedColorFromRgbSlow(30, 30, 30), nearest(1, 7, 4, 7, true, 30, 30, 30));
  // Pure blue is not grey.
  EXPECT_EQ(csp.indexedColorFromRgbSlow(0, 0, 255), nearest(1, 7, 4, 7, true, 0, 0, 255));
  // The arguments are palette, hue, saturation and value weight, and the grey rule switch;
  // nearest() must be given the same ones.
  csp.setColorConversion(1, 1, 7, 0, false);
  EXPECT_EQ(csp.indexedColorFromRgbSlow(30, 30, 200), nearest(1, 1, 7, 0, false, 30, 30, 200));
}

TEST_F(ColorSpaces, Cache) {
  disp.setColorSpace(CS_PALETTE1);
  // A cleared cache answers black from entry 0.
  EXPECT_EQ(color_cache[0].color, 0u);
  EXPECT_EQ(csp.indexedColorFromRgb(0, 0, 0), 0u);
  // (1, 2, 3) and (3, 2, 1) share slot 0 and replace each other.
  uint32_t a = csp.indexedColorFromRgb(1, 2, 3);
  EXPECT_EQ(color_cache[0].r, 1);
  uint32_t b = csp.indexedColorFromRgb(3, 2, 1);
  EXPECT_EQ(color_cache[0].r, 3);
  // Each request finds its slot taken by the other colour and has to be searched again, with the
  // same result.
  EXPECT_EQ(csp.indexedColorFromRgb(1, 2, 3), a);
  EXPECT_EQ(csp.indexedColorFromRgb(3, 2, 1), b);
  // A stale cached answer is used until the conversion changes.
  color_cache[(9 ^ 9 ^ 9) & 63] = color_cache_entry_t{9, 9, 9, 77};
  EXPECT_EQ(csp.indexedColorFromRgb(9, 9, 9), 77u);
  // Setting the conversion clears the cache even though these are the palette's usual weights.
  csp.setColorConversion(1, 7, 4, 7, true);
  EXPECT_NE(csp.indexedColorFromRgb(9, 9, 9), 77u);
  // An exact palette match is returned without being cached.
  csp.setColorConversion(1, 7, 4, 7, true);
  // White belongs in slot 255 & 63 = 63, whose colour must still be 0 afterwards.
  EXPECT_EQ(csp.indexedColorFromRgb(255, 255, 255), 15u);
  EXPECT_EQ(color_cache[(255 ^ 255 ^ 255) & 63].color, 0u);
}

TEST_F(ColorSpaces, BadSpaceIsRefused) {
  disp.setColorSpace(CS_PALETTE0);
  // err is shared state: it is cleared first so that the code seen below comes from this call, and
  // again at the end for later tests.
  err = 0;
  disp.setColorSpace(3);
  EXPECT_EQ(err, ERR_VALUE);
  EXPECT_EQ(csp.colorSpace(), CS_PALETTE0);
  err = 0;
}
