#include <algorithm>
#include <stb/stb_truetype.h>
#include <climits>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include "display_fixture.h"
#include "error_codes.h"
#include "screen/builtin_fonts.h"
#include "graphics/tGraphicDev.h"
#include "screen/tvutil.h"

namespace {
struct GlyphTable {
  int w = 0, h = 0;
  std::map<uint32_t, std::vector<std::string>> glyphs;
};

GlyphTable readTable(const std::string &name) {
  GlyphTable t;
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/screen/fonts/" + name + ".txt");
  std::string line;
  uint32_t cp = 0;
  while (std::getline(in, line)) {
    // Comments stand before the first glyph; later '#' lines are pixels.
    if (line.empty() || (line[0] == '#' && t.glyphs.empty() && !cp))
      continue;
    if (line.rfind("cell ", 0) == 0)
      sscanf(line.c_str(), "cell %d %d", &t.w, &t.h);
    else if (line.rfind("U+", 0) == 0)
      cp = strtoul(line.c_str() + 2, nullptr, 16);
    else if (line[0] == '#' || line[0] == '.')
      t.glyphs[cp].push_back(line);
  }
  return t;
}

const char *const builtin_names[] = {"lexis", "cpc", "voscii", "zt", "hp100lx"};
const unsigned char *const builtin_data[] = {font_lexis_ttf, font_cpc_ttf, font_voscii_ttf,
                                             font_zt_ttf, font_hp100lx_ttf};
const uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
}  // namespace

class TextLayer : public VideoMemory {
protected:
  // Every test starts from the text layer's first start: fonts, the
  // current font, colours and cursors of one test never reach the next.
  void SetUp() override {
    useMode(13);  // 480 x 270
    tv_fonts_reset();
    tv_init();
    tv_setcolor(white, black);
    cursor_color = 0;
    tv_set_gcursor(0, 0);
  }
  // The pixels of cell (x, y) as rows of '#' (foreground) and '.' (background).
  static std::vector<std::string> cellAt(int px, int py, int w, int h) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; r++) {
      std::string row;
      for (int c = 0; c < w; c++) {
        uint32_t v = at(px + c, py + r);
        row += v == white ? '#' : v == black ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

// Before anything sets colours, white on black is ready to draw.
TEST(TextColours, AtLoad) {
  EXPECT_EQ(fg_color, 0xFFFFFFFFu);
  EXPECT_EQ(bg_color, 0xFF000000u);
  EXPECT_EQ(gradient[255], 0xFFFFFFFFu);
  EXPECT_EQ(gradient[0], 0xFF000000u);
}

TEST_F(TextLayer, BuiltinFontsAfterStart) {
  ASSERT_EQ(tv_font_count(), 5);
  for (int i = 0; i < 5; i++) {
    int w = 0, h = 0;
    EXPECT_STREQ(tv_font_info(i, &w, &h), builtin_names[i]);
    EXPECT_EQ(w, i == 0 ? 6 : 8);
    EXPECT_EQ(h, 8);
  }
  EXPECT_EQ(tv_current_font_index(), 4);
  EXPECT_EQ(tv_getFontAdr(), font_hp100lx_ttf);
  EXPECT_EQ(tv_get_cwidth(), 60);
  EXPECT_EQ(tv_get_cheight(), 33);
  EXPECT_EQ(tv_font_info(5, nullptr, nullptr), nullptr);
  // A second start (after a mode change) keeps fonts and the current font.
  tv_init();
  EXPECT_EQ(tv_font_count(), 5);
  EXPECT_EQ(tv_current_font_index(), 4);
}

// Every glyph of every table, drawn at its native size, shows exactly the
// table's pixels: full coverage or none, nothing in between.
TEST_F(TextLayer, DrawnCellsAreTheGlyphTables) {
  for (int i = 0; i < 5; i++) {
    GlyphTable t = readTable(builtin_names[i]);
    ASSERT_GT(t.glyphs.size(), 200u) << builtin_names[i];
    tv_setFontByIndex(i);
    ASSERT_EQ(tv_current_font_index(), i);
    for (auto &g : t.glyphs) {
      tv_write_px(16, 16, g.first);
      ASSERT_EQ(cellAt(16, 16, t.w, t.h), g.second)
          << builtin_names[i] << " U+" << std::hex << g.first;
    }
  }
}

TEST(BuiltinFonts, Coverage) {
  auto has = [](int font, uint32_t cp) {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, builtin_data[font], 0);
    return stbtt_FindGlyphIndex(&info, cp) != 0;
  };
  std::vector<std::pair<uint32_t, uint32_t>> ascii = {{0x21, 0x7E}};
  for (int f = 0; f < 5; f++)
    for (uint32_t cp = 0x21; cp <= 0x7E; cp++)
      ASSERT_TRUE(has(f, cp)) << builtin_names[f] << " U+" << std::hex << cp;
  struct {
    int font;
    uint32_t first, last;
  } ranges[] = {
    {2, 0xE0C4, 0xE0DC}, {2, 0x2500, 0x257F}, {2, 0x2580, 0x259F},
    {0, 0x3041, 0x3093}, {0, 0x30A1, 0x30F6}, {0, 0x30FC, 0x30FC}, {0, 0x3001, 0x3002},
    {0, 0x00C0, 0x00FF}, {0, 0x0100, 0x017F}, {0, 0x0410, 0x044F}, {0, 0x0401, 0x0401},
    {0, 0x0451, 0x0451}, {0, 0x0391, 0x03A1}, {0, 0x03A3, 0x03C9}, {0, 0x20AC, 0x20AC},
    {4, 0xFFFD, 0xFFFD},
  };
  for (auto &r : ranges)
    for (uint32_t cp = r.first; cp <= r.last; cp++)
      ASSERT_TRUE(has(r.font, cp)) << builtin_names[r.font] << " U+" << std::hex << cp;
  // Letters that the dead keys compose.
  for (uint32_t cp : {0x01F5u, 0x1E31u, 0x1E3Fu, 0x1E55u, 0x1E83u, 0x01F9u, 0x1E81u, 0x1EF3u,
                      0x0109u, 0x1E91u, 0x1E27u, 0x1E97u, 0x1E85u, 0x1E8Du, 0x0178u, 0x1EBDu,
                      0x1E7Du, 0x1EF9u, 0x00D1u, 0x0144u, 0x015Bu, 0x017Au})
    EXPECT_TRUE(has(0, cp)) << "lexis U+" << std::hex << cp;
}

namespace {
using Glyph = std::vector<std::string>;

// Background regions that do not reach the cell's edge: the counters of a
// letter as the eye sees them (4-connected, so a diagonal gap does not open
// a counter).
int counters(const Glyph &g) {
  int h = (int)g.size(), w = (int)g[0].size(), count = 0;
  std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (g[y][x] != '.' || seen[y][x]) continue;
      bool edge = false;
      std::vector<std::pair<int, int>> todo = {{y, x}};
      seen[y][x] = true;
      while (!todo.empty()) {
        auto [cy, cx] = todo.back();
        todo.pop_back();
        edge |= cy == 0 || cx == 0 || cy == h - 1 || cx == w - 1;
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto &d : step) {
          int ny = cy + d[0], nx = cx + d[1];
          if (ny >= 0 && ny < h && nx >= 0 && nx < w && g[ny][nx] == '.' && !seen[ny][nx]) {
            seen[ny][nx] = true;
            todo.push_back({ny, nx});
          }
        }
      }
      count += !edge;
    }
  return count;
}

int differingPixels(const Glyph &a, const Glyph &b) {
  int n = 0;
  for (size_t r = 0; r < a.size(); r++)
    for (size_t c = 0; c < a[r].size(); c++) n += a[r][c] != b[r][c];
  return n;
}

// First and last inked column and row.
struct Extent {
  int left = 99, right = -1, top = 99, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
Extent extent(const Glyph &g) {
  Extent e;
  for (int r = 0; r < (int)g.size(); r++)
    for (int c = 0; c < (int)g[r].size(); c++)
      if (g[r][c] == '#') {
        e.left = std::min(e.left, c), e.right = std::max(e.right, c);
        e.top = std::min(e.top, r), e.bottom = std::max(e.bottom, r);
      }
  return e;
}
}  // namespace

// What makes text readable in each built-in font: counters stay open, the
// characters that are easily mistaken differ, the full stop is a dot on the
// baseline, and letters of the 8 x 8 fonts fill the cell as console fonts
// do, with one column of spacing.
TEST(BuiltinFonts, Legibility) {
  for (int f = 0; f < 5; f++) {
    GlyphTable t = readTable(builtin_names[f]);
    auto glyph = [&](char c) -> const Glyph & { return t.glyphs.at((unsigned char)c); };
    SCOPED_TRACE(builtin_names[f]);
    for (char c : std::string("0O8BaeoAdpq"))
      EXPECT_GE(counters(glyph(c)), c == '8' || c == 'B' ? 2 : 1) << "counter of " << c;
    for (const char *pair : {"0O", "MN", "mn", "vy", "ce"})
      EXPECT_GE(differingPixels(glyph(pair[0]), glyph(pair[1])), 3) << pair;
    // Letters open at the top show two strokes there ("v" in "Quorvel" is
    // no filled heart).
    for (char c : std::string("HMNUVWuvwy")) {
      const std::string &top = glyph(c)[extent(glyph(c)).top];
      int strokes = 0;
      for (size_t x = 0; x < top.size(); x++)
        strokes += top[x] == '#' && (x == 0 || top[x - 1] == '.');
      EXPECT_GE(strokes, 2) << c << " is open at the top";
    }
    Extent stop = extent(glyph('.')), comma = extent(glyph(','));
    EXPECT_LT(stop.bottom, t.h - 1) << "the full stop sits on the baseline";
    int inked = 0;
    for (auto &row : glyph('.')) inked += (int)std::count(row.begin(), row.end(), '#');
    EXPECT_EQ(inked, stop.width() * stop.height()) << "the full stop is a solid dot";
    EXPECT_GT(comma.bottom, stop.bottom) << "the comma's tail reaches below the full stop";
    if (t.w != 8) continue;
    EXPECT_GE(differingPixels(glyph('1'), glyph('l')), 3);
    for (char c : std::string("MW")) EXPECT_GE(extent(glyph(c)).width(), 7) << c;
    for (char c : std::string("HEO")) EXPECT_EQ(extent(glyph(c)).height(), 7) << c;
    for (char c = 0x21; c < 0x7F; c++)
      if (isalnum((unsigned char)c)) {
        Extent e = extent(glyph(c));
        EXPECT_TRUE(e.left > 0 || e.right < t.w - 1) << c << " leaves a column of spacing";
      }
  }
}

TEST_F(TextLayer, Registration) {
  static const uint8_t junk[64] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(tv_addFont(junk, "lexis"), -1);  // the name is tested first
  EXPECT_EQ(tv_addFont(junk, "junk"), -2);
  EXPECT_EQ(tv_addFont(nullptr, "none"), -2);
  EXPECT_EQ(tv_addFont(font_cpc_ttf, nullptr), -2);
  EXPECT_FALSE(tv_fontInit(nullptr, 8, 8));
  EXPECT_FALSE(tv_have_font(nullptr));
  EXPECT_FALSE(tv_have_font("junk"));
  static const uint8_t ttc_bad_version[16] = {'t', 't', 'c', 'f', 0, 3, 0, 0, 0, 0, 0, 1};
  static const uint8_t ttc_no_fonts[16] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(tv_addFont(ttc_bad_version, "ttc1"), -2);
  EXPECT_EQ(tv_addFont(ttc_no_fonts, "ttc2"), -2);
  // With its size known, a font cut short is refused.
  EXPECT_EQ(tv_addFont(font_cpc_ttf, "short", 400), -2);
  EXPECT_EQ(tv_addFont(font_cpc_ttf, "short", font_cpc_ttf_size / 2), -2);
  EXPECT_EQ(tv_addFont(font_cpc_ttf, "whole", font_cpc_ttf_size), 0);
  EXPECT_TRUE(tv_have_font("whole"));
  EXPECT_EQ(tv_addFont(font_cpc_ttf, "whole"), -1);
}

TEST_F(TextLayer, SelectionAndInstances) {
  ASSERT_TRUE(tv_fontInit("cpc", 16, 16));
  EXPECT_EQ(tv_font_count(), 6);
  EXPECT_EQ(tv_current_font_index(), 5);
  EXPECT_EQ(f_width, 16);
  EXPECT_EQ(tv_get_cwidth(), 30);
  EXPECT_EQ(tv_get_win_cheight(), 16);
  ASSERT_TRUE(tv_setFontByName("cpc", 16, 16));
  EXPECT_EQ(tv_font_count(), 6);
  tv_setFontByIndex(0);
  EXPECT_EQ(tv_current_font_index(), 0);
  tv_setFontByIndex(6);
  tv_setFontByIndex(-1);
  EXPECT_EQ(tv_current_font_index(), 0);

  // Unknown name: false, nothing changes but the emptied cache.
  tv_write_px(0, 0, 'A');
  ASSERT_NE(tv_cached_glyph('A')->bitmap, nullptr);
  EXPECT_FALSE(tv_fontInit("nosuch", 8, 8));
  EXPECT_EQ(tv_cached_glyph('A')->bitmap, nullptr);
  EXPECT_EQ(tv_current_font_index(), 0);
  EXPECT_EQ(f_width, 6);
}

TEST_F(TextLayer, CellSizesOutOfRange) {
  struct {
    int w, h;
  } bad[] = {{0, 8}, {8, 0}, {0, 0}, {-8, 8}, {3, 8}, {65, 8}, {8, 65}, {INT_MAX, INT_MIN}};
  for (auto &b : bad) {
    err = 0;
    EXPECT_FALSE(tv_fontInit("cpc", b.w, b.h)) << b.w << "x" << b.h;
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(f_width, 8);
    EXPECT_EQ(tv_get_cwidth(), 60);
  }
  err = 0;
  EXPECT_EQ(tv_font_count(), 5);
  EXPECT_TRUE(tv_fontInit("cpc", TV_FONT_MIN, TV_FONT_MAX));
  // The smallest cell decides how many cells the text buffer must hold.
  EXPECT_EQ(tv_max_cwidth(), 480 / TV_FONT_MIN);
  EXPECT_EQ(tv_max_cheight(), 270 / TV_FONT_MIN);
}

TEST_F(TextLayer, FallbackToAnInstanceOfTheSameCellSize) {
  tv_setFontByIndex(3);  // "zt" has no private-use graphics; "voscii" has
  tv_write_px(0, 0, 0xE0C4);
  tv_setFontByIndex(2);
  tv_write_px(8, 0, 0xE0C4);
  EXPECT_EQ(cellAt(0, 0, 8, 8), cellAt(8, 0, 8, 8));
  EXPECT_GT(countOf(white), 0u);
  // No 16 x 16 instance has it: background only.
  clear(0);
  ASSERT_TRUE(tv_fontInit("zt", 16, 16));
  tv_write_px(0, 0, 0xE0C4);
  EXPECT_EQ(countOf(black), 256u);
}

TEST_F(TextLayer, SpaceAndCodePointsOutsideTheCache) {
  tv_write_px(0, 0, ' ');
  EXPECT_EQ(countOf(black), 64u);
  EXPECT_EQ(tv_cached_glyph(' ')->bitmap, nullptr);
  tv_write_px(8, 0, 0xFFFD);
  for (uint32_t c : {0x30000u, 0xFFFFFFFFu, 0x10FFFFu}) {
    tv_write_px(16, 0, c);
    EXPECT_EQ(cellAt(16, 0, 8, 8), cellAt(8, 0, 8, 8)) << std::hex << c;
  }
  // A code point that no font has is drawn as an empty cell each time.
  tv_write_px(24, 0, 0x2FFFF);
  EXPECT_EQ(cellAt(24, 0, 8, 8), std::vector<std::string>(8, "........"));
}

TEST_F(TextLayer, CellsAndColours) {
  tv_window_set(2, 3, 10, 5);
  tv_write(1, 1, 'H');
  EXPECT_NE(cellAt(24, 32, 8, 8), std::vector<std::string>(8, "........"));
  tv_write_color(2, 1, 'I', 0xFF0000FF, 0xFF00FF00);
  EXPECT_EQ(fg_color, white);
  EXPECT_EQ(bg_color, black);
  EXPECT_GT(countOf(0xFF0000FF), 0u);
  EXPECT_EQ(countOf(0xFF00FF00) + countOf(0xFF0000FF), 64u);
  tv_flipcolors();
  EXPECT_EQ(fg_color, black);
  EXPECT_EQ(gradient[0], white);
  EXPECT_EQ(gradient[255], black);
  tv_setcolor(white, black);
  cursor_color = 0xFF123456;
  tv_drawCurs(0, 0);
  EXPECT_EQ(pixelsOf(0xFF123456).size(), 64u);
  EXPECT_TRUE(pixelsOf(0xFF123456).count({16, 24}));
}

TEST_F(TextLayer, RampEnds) {
  uint32_t ramp[256];
  tv_make_ramp(0xFF204080, 0xFF000000, ramp);
  EXPECT_EQ(ramp[0], 0xFF000000u);
  EXPECT_EQ(ramp[255], 0xFF204080u);
  // The text colours' alpha is not in the ramp: every entry is opaque.
  tv_make_ramp(0x00FFFFFF, 0x00000000, ramp);
  EXPECT_EQ(ramp[255], 0xFFFFFFFFu);
}

TEST_F(TextLayer, WindowClearAndScroll) {
  tv_window_set(1, 1, 4, 3);  // pixels 8..40 x 8..32
  clear(7);
  tv_cls();
  EXPECT_EQ(countOf(black), 32u * 24u);
  EXPECT_EQ(at(7, 8), 7u);
  EXPECT_EQ(at(40, 8), 7u);
  tv_write(0, 1, 'X');
  std::vector<std::string> x = cellAt(8, 16, 8, 8);
  tv_scroll_up();
  EXPECT_EQ(cellAt(8, 8, 8, 8), x);
  EXPECT_EQ(cellAt(8, 16, 8, 8), std::vector<std::string>(8, "........"));
  tv_scroll_down();
  EXPECT_EQ(cellAt(8, 16, 8, 8), x);
  tv_insLine(1);
  EXPECT_EQ(cellAt(8, 24, 8, 8), x);
  EXPECT_EQ(cellAt(8, 16, 8, 8), std::vector<std::string>(8, "........"));
  tv_insLine(3);  // past the window: nothing
  tv_insLine(2);  // the last row: cleared only
  EXPECT_EQ(cellAt(8, 24, 8, 8), std::vector<std::string>(8, "........"));
  clear(7);
  tv_clerLine(0, 2);
  EXPECT_EQ(countOf(black), 16u * 8u);
  EXPECT_TRUE(pixelsOf(black).count({24, 8}));
}

TEST_F(TextLayer, WholeScreenClear) {
  tv_window_reset();
  clear(7);
  tv_cls();
  EXPECT_EQ(countOf(black), 480u * 270u);
}

// Whatever the window and the cell, nothing lands outside video memory:
// the canaries around it stay as they were.
TEST_F(TextLayer, WindowsAndCellsOffTheScreenAreClipped) {
  GuardedPixels guard(disp.videoMemory());
  for (int v : {-1, 1000, 32767, -32768, INT_MAX, INT_MIN}) {
    tv_window_set(v, v, v, v);
    tv_cls();
    tv_write(v, v, 'A');
    tv_write(0, 0, 'A');
    tv_drawCurs(v, 0);
    tv_scroll_up();
    tv_scroll_down();
    tv_insLine(0);
    tv_clerLine(v, v);
    tv_write_px(v, v, 'B');
    tv_write_px(476, 538, 'B');  // partly below video memory
    tv_gscroll(v, v, v, v, 0);
    tv_set_gcursor(v, v);
    tv_write((uint32_t)'C');
  }
  EXPECT_CANARIES_INTACT(guard, "video memory");
}

TEST_F(TextLayer, GraphicsCursor) {
  tv_set_gcursor(480 - 8, 0);
  tv_write((uint32_t)'W');
  EXPECT_EQ(countOf(white), 0u);
  EXPECT_EQ(gcurs_x, 480);
  tv_set_gcursor(480 - 9, 540 - 8);  // last row of video memory
  tv_write((uint32_t)'W');
  EXPECT_GT(countOf(white), 0u);
  EXPECT_EQ(gcurs_x, 480 - 1);
}

TEST_F(TextLayer, PixelScrollMovesTheWholeRectangle) {
  struct {
    int dir, dx, dy;
  } dirs[] = {{0, 0, -1}, {1, 0, 1}, {2, -1, 0}, {3, 1, 0}};
  for (int w : {7, 8, 9})
    for (auto &d : dirs) {
      const int x = 20, y = 30, h = 5;
      for (int yy = 0; yy < 60; yy++)
        for (int xx = 0; xx < 60; xx++)
          at(xx, yy) = 0xFF000000u | (uint32_t)(xx * 64 + yy);
      std::vector<uint32_t> before = snapshot();
      tv_gscroll(x, y, w, h, d.dir);
      for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) {
          int sx = xx - d.dx, sy = yy - d.dy;
          bool inside = sx >= x && sx < x + w && sy >= y && sy < y + h;
          uint32_t want = inside ? before[(size_t)sy * disp.width() + sx] : 0;
          ASSERT_EQ(at(xx, yy), want) << "w " << w << " dir " << d.dir << " at " << xx << "," << yy;
        }
      EXPECT_EQ(at(x - 1, y), before[(size_t)y * disp.width() + x - 1]);
    }
  std::vector<uint32_t> before = snapshot();
  tv_gscroll(20, 30, 8, 5, 4);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(TextLayer, ForwardedPrimitives) {
  tv_pset(1, 1, 5);
  tv_line(0, 3, 4, 3, 6);
  tv_rect(10, 10, 3, 3, 7, 8);
  tv_circle(30, 30, 0, 9, 0);
  EXPECT_EQ(countOf(5), 1u);
  EXPECT_EQ(countOf(6), 5u);
  EXPECT_EQ(countOf(8), 1u);
  EXPECT_EQ(countOf(9), 1u);
}

// The keyboard overlay draws on the render thread with its own ramp while
// the interpreter keeps selecting fonts (which adds instances).
TEST_F(TextLayer, OverlayDrawingBesideFontSelection) {
  std::vector<uint32_t> picture(900 * 300);
  uint32_t ramp[256];
  tv_make_ramp(0xFF000000, 0xFFFFFFFF, ramp);
  uint32_t fg = fg_color, grad200 = gradient[200];
  std::atomic<bool> stop{false};
  std::thread overlay([&] {
    while (!stop)
      for (uint32_t c = 'A'; c <= 'Z'; c++)
        tv_write_px_ex(890, 290, 16, 16, c, picture.data(), 900, ramp, 0xFFFFFFFF, 300);
  });
  for (int s = TV_FONT_MIN; s <= TV_FONT_MAX; s++)
    for (const char *name : builtin_names)
      tv_fontInit(name, s, s);
  stop = true;
  overlay.join();
  EXPECT_EQ(fg_color, fg);
  EXPECT_EQ(gradient[200], grad200);
  EXPECT_GT(std::count(picture.begin(), picture.end(), 0xFF000000u), 0);
  // Square sizes of all five fonts; four of them existed at 8 x 8.
  EXPECT_EQ(tv_font_count(), 5 + 5 * (TV_FONT_MAX - TV_FONT_MIN + 1) - 4);
}

TEST_F(TextLayer, GraphicsDeviceForwardsToTheLayer) {
  struct Screen : tGraphicDev {} dev;
  dev.init();
  EXPECT_EQ(dev.getGWidth(), 480);
  EXPECT_EQ(dev.getGHeight(), 270);
  tGraphicDev *g = &dev;
  g->pset(3, 4, 5);
  g->line(0, 10, 9, 10, 6);
  g->rect(20, 20, 3, 3, 7, 8);
  g->circle(40, 40, 1, 9, 0);
  EXPECT_EQ(pixelsOf(5), (std::set<std::pair<int, int>>{{3, 4}}));
  EXPECT_EQ(countOf(6), 10u);
  EXPECT_EQ(countOf(8), 1u);
  EXPECT_EQ(countOf(9), 4u);
  g->gscroll(0, 10, 10, 1, 3);  // right by one: the line loses its last pixel
  EXPECT_EQ(countOf(6), 9u);
  EXPECT_EQ(at(0, 10), 0u);
  g->set_gcursor(100, 100);
  g->gputch('Q');
  EXPECT_EQ(gcurs_x, 108);
  EXPECT_GT(countOf(white), 0u);
}

TEST_F(TextLayer, WindowInCells) {
  tv_window_set(2, 3, 10, 5);
  int x, y, w, h;
  tv_window_get(&x, &y, &w, &h);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(tv_get_win_cwidth(), 10);
  tv_window_reset();
  tv_window_get(&x, &y, &w, &h);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 33);
  EXPECT_EQ(tv_get_gwidth(), 480);
  EXPECT_EQ(tv_get_gheight(), 270);
}
