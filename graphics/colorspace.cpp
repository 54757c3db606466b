/*
 * Turns colour numbers into pixels and finds the palette entry nearest to an RGB value. A static
 * initialiser fills both tables in pals. fromIndexed picks its table by the object's own colour
 * space, while the search goes by color_cache_state, which setColorConversion sets.
 * indexedColorFromRgb tries a 64-slot cache first and falls back to a scan of the palette by
 * weighted hue, saturation and value distance. The cache and its settings are global, so all
 * Colorspace objects share them.
 */
#include "colorspace.h"
#include <climits>
#include <cstdlib>
#include <algorithm>

Colorspace csp;

// Palette 0: 32 groups of 8 brightness steps, dark to bright.
static const rgb_t palette0[256] = {
  {0,0,0}, {27,34,32}, {54,68,64}, {82,102,96}, {141,166,167}, {169,200,199}, {196,234,231}, {224,255,255},
  {0,14,16}, {0,49,48}, {19,83,80}, {46,117,112}, {105,181,183}, {132,215,215}, {160,250,247}, {187,255,255},
  {0,30,32}, {0,64,64}, {0,98,96}, {10,133,128}, {68,196,199}, {96,231,231}, {123,255,255}, {151,255,255},
  {0,45,48}, {0,80,80}, {0,114,112}, {0,148,144}, {32,212,215}, {59,246,247}, {87,255,255}, {114,255,255},
  {145,0,63}, {173,0,95}, {200,0,127}, {228,16,159}, {255,80,230}, {255,114,255}, {255,148,255}, {255,183,255},
  {109,0,79}, {136,0,111}, {164,0,143}, {191,31,175}, {250,95,246}, {255,129,255}, {255,164,255}, {255,198,255},
  {72,0,95}, {100,0,127}, {127,12,159}, {155,47,191}, {213,110,255}, {241,145,255}, {255,179,255}, {255,213,255},
  {36,0,111}, {63,0,143}, {91,28,175}, {118,62,207}, {177,126,255}, {204,160,255}, {232,195,255}, {255,229,255},
  {0,0,130}, {28,8,162}, {56,42,194}, {83,77,226}, {141,140,255}, {169,175,255}, {196,209,255}, {224,243,255},
  {0,0,146}, {0,23,178}, {19,58,210}, {46,92,242}, {105,156,255}, {132,190,255}, {160,224,255}, {187,255,255},
  {0,5,162}, {0,39,194}, {0,73,226}, {10,107,255}, {68,171,255}, {96,206,255}, {123,240,255}, {151,255,255},
  {0,20,178}, {0,54,210}, {0,89,242}, {0,123,255}, {32,187,255}, {59,221,255}, {87,255,255}, {114,255,255},
  {145,0,193}, {173,0,225}, {200,0,255}, {228,0,255}, {255,54,255}, {255,89,255}, {255,123,255}, {255,157,255},
  {109,0,209}, {136,0,241}, {164,0,255}, {191,6,255}, {250,70,255}, {255,104,255}, {255,138,255}, {255,173,255},
  {72,0,225}, {100,0,255}, {127,0,255}, {155,21,255}, {213,85,255}, {241,120,255}, {255,154,255}, {255,188,255},
  {36,0,241}, {63,0,255}, {91,3,255}, {118,37,255}, {177,101,255}, {204,135,255}, {232,169,255}, {255,204,255},
  {0,50,0}, {27,84,0}, {54,118,0}, {82,153,0}, {140,216,0}, {168,251,0}, {195,255,0}, {223,255,4},
  {0,65,0}, {0,99,0}, {18,134,0}, {45,168,0}, {104,232,0}, {131,255,0}, {159,255,0}, {186,255,21},
  {0,81,0}, {0,115,0}, {0,149,0}, {9,184,0}, {67,247,0}, {95,255,0}, {122,255,5}, {150,255,37},
  {0,96,0}, {0,130,0}, {0,165,0}, {0,199,0}, {31,255,0}, {58,255,0}, {86,255,21}, {113,255,53},
  {144,0,0}, {172,0,0}, {199,32,0}, {227,67,0}, {255,130,0}, {255,165,3}, {255,199,35}, {255,233,67},
  {108,0,0}, {135,13,0}, {163,48,0}, {190,82,0}, {249,146,0}, {255,180,20}, {255,214,52}, {255,249,84},
  {71,0,0}, {99,29,0}, {126,63,0}, {154,97,0}, {212,161,4}, {240,196,36}, {255,230,68}, {255,255,100},
  {35,10,0}, {62,44,0}, {90,79,0}, {117,113,0}, {176,177,20}, {203,211,52}, {230,245,84}, {255,255,116},
  {0,25,0}, {27,59,0}, {54,93,0}, {82,127,0}, {140,191,39}, {168,225,71}, {195,255,103}, {223,255,135},
  {0,40,0}, {0,74,0}, {18,108,0}, {45,143,0}, {104,207,55}, {131,241,87}, {159,255,119}, {186,255,151},
  {0,55,0}, {0,90,0}, {0,124,0}, {9,158,0}, {67,222,71}, {95,255,103}, {122,255,135}, {150,255,167},
  {0,71,0}, {0,105,0}, {0,139,0}, {0,174,16}, {31,237,87}, {58,255,119}, {86,255,151}, {113,255,183},
  {144,0,0}, {172,0,0}, {199,7,0}, {227,41,30}, {255,105,102}, {255,139,134}, {255,174,166}, {255,208,198},
  {108,0,0}, {135,0,0}, {163,22,15}, {190,57,47}, {249,121,118}, {255,155,150}, {255,189,182}, {255,223,214},
  {71,0,0}, {99,4,0}, {126,38,31}, {154,72,63}, {212,136,134}, {240,170,166}, {255,205,198}, {255,239,230},
  {35,0,0}, {62,19,15}, {90,53,47}, {117,88,79}, {176,151,150}, {203,186,182}, {230,220,214}, {255,254,246},
};

// Palette 1: 16 groups of 16 brightness steps; each group shifts a grey ramp
// by its own channel offsets. Group 0 is the plain grey ramp.
static const int palette1_offsets[16][3] = {
  {0, 0, 0},       {-52, 26, 0},    {102, -53, 0},   {51, -27, 0},
  {0, -18, 91},    {-51, 7, 91},    {102, -70, 89},  {51, -44, 89},
  {0, 35, -183},   {-52, 61, -181}, {101, -17, -183}, {50, 9, -183},
  {0, 17, -92},    {-52, 43, -90},  {101, -34, -92}, {50, -8, -92},
};

static uint8_t clamp_byte(int v) { return v < 0 ? 0 : v > 255 ? 255 : (uint8_t)v; }

// Runs during static initialisation through palettes_built, hence the return value. Its source
// tables are constants and so are ready by then.
static bool build_palettes() {
  for (int i = 0; i < 256; i++)
    pals[0][i] = palette0[i];
  for (int g = 0; g < 16; g++)
    for (int k = 0; k < 16; k++) {
      // The ramp jumps between its halves so that it ends on full white: k = 7 gives 112, k = 8
      // gives 143 and k = 15 gives 255. In group 2 (offsets 102, -53, 0) step 8 becomes 245, 90,
      // 143 at index 40.
      int y = k < 8 ? 16 * k : 16 * k + 15;
      pals[1][16 * g + k] = rgb_t{clamp_byte(y + palette1_offsets[g][0]),
                                  clamp_byte(y + palette1_offsets[g][1]),
                                  clamp_byte(y + palette1_offsets[g][2])};
    }
  return true;
}

rgb_t pals[2][256];
// pals has no initialiser of its own, so no later start-up step overwrites what this call stores
// there.
static const bool palettes_built = build_palettes();

color_cache_state_t color_cache_state = {0, 7, 3, 6, true};
// A zeroed slot needs no valid flag: it can only match black, black always looks in slot 0, and
// entry 0 is black in both palettes.
color_cache_entry_t color_cache[64];

const uint8_t *Colorspace::paletteData(int space) {
  (void)palettes_built;
  // Points at 768 bytes of the live table, red, green and blue for each entry in turn. A space
  // other than 1 gets palette 0.
  return &pals[space == 1 ? 1 : 0][0].r;
}

uint32_t Colorspace::fromIndexed(uint32_t n) const {
  if (m_color_space == CS_TRUECOLOR)
    return n;
  // Only the low eight bits count, so 256 reads entry 0 and no number can index past the table.
  const rgb_t &e = pals[m_color_space == 1 ? 1 : 0][n & 255];
  return pixel_rgba(e.r, e.g, e.b, 255);
}

void Colorspace::setColorConversion(int palette, int hue_weight, int sat_weight,
                                    int val_weight, bool grey_rule) {
  color_cache_state = {palette == 1 ? 1 : 0, hue_weight, sat_weight, val_weight, grey_rule};
  // Cached answers depend on the palette, the weights and the grey rule. Without this a hit could
  // return an index chosen under the old settings.
  for (auto &e : color_cache)
    e = color_cache_entry_t{0, 0, 0, 0};
}

namespace {
struct hsv_t {
  int h, s, v;
};
}

// Integer hue (0..359), saturation and value (0..255); divisions truncate.
static hsv_t to_hsv(int r, int g, int b) {
  int v = std::max(r, std::max(g, b));
  if (v == 0)
    return {0, 0, 0};
  int m = std::min(r, std::min(g, b));
  int d = v - m;
  int s = d * 255 / v;
  int h;
  // d divides the hue, so neutral colours take hue 0 instead. On a tie red is tested before green
  // and green before blue. Example: 255, 0, 128 gives d = 255 and (0 - 128) * 60 / 255 = -30,
  // which the wrap below turns into 330.
  if (d == 0)
    h = 0;
  else if (v == r)
    h = (g - b) * 60 / d;
  else if (v == g)
    h = (b - r) * 60 / d + 120;
  else
    h = (r - g) * 60 / d + 240;
  if (h < 0)
    h += 360;
  return {h, s, v};
}

// Decides when a colour is too dark or too pale for its hue to count. Hues 186 to 264 need more
// saturation to escape: 100, 110, 120 has h = 210, s = 42, v = 120 and is grey, while 120, 110,
// 100 has the same s and v but h = 30 and is not.
static bool is_grey(const hsv_t &c) {
  return c.v < 15 || (c.v <= 39 && c.s <= 65) || c.s <= 9 ||
         (c.h >= 186 && c.h <= 264 && !(c.s >= 60 && c.v + c.s >= 190 && c.v >= 60));
}

uint32_t Colorspace::indexedColorFromRgbSlow(uint8_t r, uint8_t g, uint8_t b) {
  const color_cache_state_t &st = color_cache_state;
  hsv_t want = to_hsv(r, g, b);
  int hue_weight = st.hue_weight;
  if (st.grey_rule && is_grey(want)) {
    // The hue of a near-grey says little, so it drops out of the distance, and saturation 0 makes
    // an entry cost more the more colourful it is.
    want.s = 0;
    hue_weight = 0;
  }
  int best = INT_MAX;
  uint32_t result = 0;
  const rgb_t *pal = pals[st.palette];
  for (int i = 0; i < 256; i++) {
    const rgb_t &e = pal[i];
    // A distance of 0 does not prove equality, since truncation can give two colours the same HSV,
    // so the exact test stands apart. Its return also skips the cache store below.
    if (e.r == r && e.g == g && e.b == b)
      return i;
    hsv_t p = to_hsv(e.r, e.g, e.b);
    int dist = hue_weight * abs(p.h - want.h) + st.sat_weight * abs(p.s - want.s) +
               st.val_weight * abs(p.v - want.v);
    // The strict comparison keeps the lowest index among equally near entries.
    if (dist < best) {
      best = dist;
      result = i;
    }
  }
  // The slot's earlier colour is overwritten. For example 10 ^ 20 ^ 30 is 0, so that colour
  // displaces whatever slot 0 held.
  color_cache[(r ^ g ^ b) & 63] = color_cache_entry_t{r, g, b, result};
  return result;
}

uint32_t Colorspace::indexedColorFromRgb(uint8_t r, uint8_t g, uint8_t b) {
  // In true colour the number is the pixel itself, so neither the cache nor a palette is
  // consulted.
  if (m_color_space == CS_TRUECOLOR)
    return colorFromRgb(r, g, b);
  const color_cache_entry_t &e = color_cache[(r ^ g ^ b) & 63];
  // Many colours share a slot, so the whole triple has to match before the stored index may be
  // used.
  if (e.r == r && e.g == g && e.b == b)
    return e.color;
  return indexedColorFromRgbSlow(r, g, b);
}
