// The engine's records and the operations that change them.
#include "gfx_fixture.h"

using Bg = Engine;

// setBgSize returns false on success, hence ASSERT_FALSE. Resizing always leaves the layer off, so
// a caller has to enable it again after each new size.
TEST_F(Bg, EnableNeedsAMapAndANewSizeDisables) {
  disp.enableBg(0);
  EXPECT_FALSE(disp.m_bg[0].enabled);
  ASSERT_FALSE(disp.setBgSize(0, 32, 32));
  disp.enableBg(0);
  EXPECT_TRUE(disp.m_bg[0].enabled);
  ASSERT_FALSE(disp.setBgSize(0, 16, 16));
  EXPECT_FALSE(disp.m_bg[0].enabled);
}

// The first half gives each field a non-default value, so the second setBgSize has something to
// reset or to keep. The window returns to the full 320 x 240 screen.
TEST_F(Bg, NewSizeResetsScrollAndWindowButKeepsPatternTilesAndTable) {
  auto &b = disp.m_bg[3];
  ASSERT_FALSE(disp.setBgSize(3, 4, 4));
  ASSERT_EQ(0, qv_bg_set_pattern(3, 16, 300, 5));
  ASSERT_EQ(0, qv_bg_set_tile_size(3, 16, 12));
  ASSERT_EQ(0, qv_bg_set_priority(3, 7));
  ASSERT_EQ(0, qv_bg_move(3, 5, 6));
  ASSERT_EQ(0, qv_bg_set_window(3, 10, 10, 50, 50));
  disp.mapBgTile(3, 1, 2);
  ASSERT_FALSE(disp.setBgSize(3, 8, 2));
  EXPECT_EQ(0, b.scroll_x);
  EXPECT_EQ(0, b.scroll_y);
  EXPECT_EQ(0, b.win_x);
  EXPECT_EQ(0, b.win_y);
  EXPECT_EQ(320, b.win_w);
  EXPECT_EQ(240, b.win_h);
  EXPECT_EQ(16, b.pat_x);
  EXPECT_EQ(300, b.pat_y);
  EXPECT_EQ(5, b.pat_w);
  EXPECT_EQ(16, b.tile_w);
  EXPECT_EQ(12, b.tile_h);
  EXPECT_EQ(7, b.prio);
  // ASSERT rather than EXPECT, because the next line reads through the pointer.
  ASSERT_NE(nullptr, b.tile_map);
  EXPECT_EQ(2, b.tile_map[1]);
}

// A map with no cells would make the drawing divide by its size; it is no
// map, and the layer cannot be enabled.
TEST_F(Bg, ZeroSizedMapIsNoMap) {
  // Asking for an empty map reports success (0), and so do enabling and moving the layer
  // afterwards; only the state shows that nothing took effect.
  EXPECT_EQ(0, qv_bg_set_size(0, 0, 10));
  EXPECT_EQ(nullptr, qv_bg_get_tiles(0));
  EXPECT_EQ(0, qv_bg_enable(0));
  EXPECT_EQ(0, qv_bg_enabled(0));
  // Wrapping a negative position needs the map's size in pixels, which is 0 here, so the scroll
  // must end up as 0.
  EXPECT_EQ(0, qv_bg_move(0, -8, -8));
  EXPECT_EQ(0, qv_bg_x(0));
  compose();
}

TEST_F(Bg, TileRunsWrapWithinTheirRow) {
  ASSERT_FALSE(disp.setBgSize(0, 32, 4));
  const uint8_t abcd[] = {'A', 'B', 'C', 'D'};
  // Starting at column 30 of 32, the four codes land in columns 30, 31, 0 and 1 of row 0. Cell 32
  // is the start of row 1 and must stay untouched.
  disp.setBgTiles(0, 30, 0, abcd, 4);
  const uint8_t *t = disp.m_bg[0].tiles;
  EXPECT_EQ('A', t[30]);
  EXPECT_EQ('B', t[31]);
  EXPECT_EQ('C', t[0]);
  EXPECT_EQ('D', t[1]);
  EXPECT_EQ(0, t[32]);
  // Coordinates beyond the map wrap modulo its size.
  disp.setBgTile(0, 32 + 3, 4 + 1, 9);
  EXPECT_EQ(9, t[1 * 32 + 3]);
}

// Codes are translated when written and stored translated, so a table change leaves existing cells
// alone. Codes without an entry, such as 66, are stored as they are.
TEST_F(Bg, TranslationTableChangesOnlyLaterWrites) {
  ASSERT_FALSE(disp.setBgSize(0, 4, 4));
  disp.setBgTile(0, 0, 0, 65);
  disp.mapBgTile(0, 65, 1);
  EXPECT_EQ(65, disp.m_bg[0].tiles[0]);
  disp.setBgTile(0, 1, 0, 65);
  EXPECT_EQ(1, disp.m_bg[0].tiles[1]);
  const uint8_t a[] = {65, 66};
  disp.setBgTiles(0, 2, 0, a, 2);
  EXPECT_EQ(1, disp.m_bg[0].tiles[2]);
  EXPECT_EQ(66, disp.m_bg[0].tiles[3]);
}

TEST_F(Bg, UnchangedTileRaisesNoFlag) {
  ASSERT_FALSE(disp.setBgSize(0, 4, 4));
  // Composing clears the modified flag that setBgSize may have raised. New cells hold 0, so
  // writing 0 changes nothing.
  compose();
  disp.setBgTile(0, 0, 0, 0);
  EXPECT_FALSE(disp.bgModified());
  disp.setBgTile(0, 0, 0, 1);
  EXPECT_TRUE(disp.bgModified());
}

TEST_F(Bg, ScrollNormalisation) {
  ASSERT_FALSE(disp.setBgSize(0, 32, 16));
  // The map is 32 * 8 = 256 by 16 * 8 = 128 pixels, so -8 becomes 248 and -1 becomes 127.
  EXPECT_EQ(0, qv_bg_move(0, -8, -1));
  EXPECT_EQ(248, qv_bg_x(0));
  EXPECT_EQ(127, qv_bg_y(0));
  // Non-negative positions are kept whole: the drawing repeats the map.
  EXPECT_EQ(0, qv_bg_move(0, 1000, 2147483647));
  EXPECT_EQ(1000, qv_bg_x(0));
  EXPECT_EQ(2147483647, qv_bg_y(0));
  // The smallest int cannot be negated without overflow. It is a multiple of 256, so it wraps to
  // 0.
  EXPECT_EQ(0, qv_bg_move(0, -2147483647 - 1, 0));
  EXPECT_EQ(0, qv_bg_x(0));
}

TEST_F(Bg, ResetsGiveTheirDefaults) {
  ASSERT_FALSE(disp.setBgSize(5, 4, 4));
  qv_bg_set_priority(5, 0);
  qv_bg_set_tile_size(5, 16, 16);
  qv_bg_off();
  for (int n = 0; n < MAX_BG; n++) {
    auto &b = disp.m_bg[n];
    EXPECT_EQ(n, b.prio);
    EXPECT_EQ(8, b.tile_w);
    EXPECT_EQ(8, b.tile_h);
    EXPECT_EQ(0, b.pat_x);
    EXPECT_EQ(248, b.pat_y);
    EXPECT_EQ(40, b.pat_w);
    EXPECT_EQ(nullptr, b.tiles);
  }
  qv_sprite_set_size(9, 16, 16);
  qv_sprite_move(9, 5, 5);
  qv_sprite_set_priority(9, 2);
  qv_sprite_set_alpha(9, 7);
  qv_sprite_set_scale_x(9, 3);
  qv_sprite_set_angle(9, 30);
  qv_sprite_set_key(9, 0x123456);
  qv_sprite_enable(9);
  // Composing renders the sprite's picture, so the reset below has a surface to drop.
  compose();
  ASSERT_NE(nullptr, disp.m_sprite[9].surf);
  qv_sprite_off();
  auto &s = disp.m_sprite[9];
  EXPECT_EQ(0, s.enabled);
  EXPECT_EQ(8, s.w);
  EXPECT_EQ(8, s.h);
  EXPECT_EQ(0, s.pos_x);
  EXPECT_EQ(15, s.prio);
  EXPECT_EQ(255, s.alpha);
  EXPECT_EQ(1.0, s.scale_x);
  EXPECT_EQ(0.0, s.angle);
  EXPECT_EQ(0u, s.key);
  EXPECT_EQ(nullptr, s.surf);
}

TEST_F(Bg, SpriteSettersCompareBeforeStoring) {
  auto &s = disp.m_sprite[0];
  // Setting a pattern afterwards returns the frame to (0, 0), even though 3, 1 was chosen just
  // before.
  disp.setSpriteFrame(0, 3, 1, false, false);
  disp.setSpritePattern(0, 8, 248);
  EXPECT_EQ(0, s.frame_x);
  EXPECT_EQ(0, s.frame_y);
  compose();
  // Cleared by hand so that a later 1 could only come from the setters below, which all repeat
  // current values.
  s.dirty = 0;
  disp.setSpritePattern(0, 8, 248);
  disp.resizeSprite(0, 8, 8);
  disp.moveSprite(0, 0, 0);
  EXPECT_FALSE(disp.bgModified());
  EXPECT_EQ(0, s.dirty);
  // A move never asks for a new picture.
  disp.moveSprite(0, 10, -4);
  EXPECT_TRUE(disp.bgModified());
  EXPECT_EQ(0, s.dirty);
}

// Changes to a disabled sprite are remembered in dirty but leave the modified flag alone; once it
// is enabled, the same kind of change raises the flag.
TEST_F(Bg, PictureChangesOfADisabledSpriteForceNoComposition) {
  compose();
  qv_sprite_set_angle(4, 10);
  qv_sprite_set_alpha(4, 10);
  qv_sprite_set_scale_y(4, 2);
  qv_sprite_reload(4);
  EXPECT_FALSE(disp.bgModified());
  EXPECT_EQ(1, disp.m_sprite[4].dirty);
  qv_sprite_enable(4);
  compose();
  qv_sprite_set_angle(4, 20);
  EXPECT_TRUE(disp.bgModified());
}

static void painter(uint32_t *, int, int, int, void *) {}

// A freed index is not reused: after a is removed the next layer gets b + 1, so indexes still held
// by callers keep their meaning.
TEST_F(Bg, RemovedDrawingLayersKeepTheirIndex) {
  int a = qv_add_bg_layer(painter, 3, nullptr);
  int b = qv_add_bg_layer(painter, 3, nullptr);
  EXPECT_EQ(a + 1, b);
  qv_remove_bg_layer(a);
  EXPECT_EQ(b + 1, qv_add_bg_layer(painter, 3, nullptr));
  qv_remove_bg_layer(b);
  qv_remove_bg_layer(b + 1);
  // An index that was never handed out is ignored.
  qv_remove_bg_layer(100000);
  qv_remove_bg_layer(-5);
}

// Tiles of 8 x 8, no scroll, the window at (0, 0); a 16 x 16 sprite.
struct TileCase {
  int sx, sy;
  std::vector<std::pair<int, int>> cells;  // (column, row) holding code 5
  int expected;
};

class TileCollision : public Engine, public ::testing::WithParamInterface<TileCase> {};

// When several cells match, one decides the result. With row 2 full and the sprite at (12, 0), the
// answer is 0x46 from the right end, not the 0x43 that cell (1, 2) gives alone.
TEST_P(TileCollision, ReportsTheLastCoveredCell) {
  const TileCase &c = GetParam();
  ASSERT_FALSE(disp.setBgSize(0, 40, 30));
  for (auto [x, y] : c.cells)
    disp.setBgTile(0, x, y, 5);
  qv_sprite_set_size(0, 16, 16);
  qv_sprite_move(0, c.sx, c.sy);
  EXPECT_EQ(c.expected, qv_sprite_tile_collision(0, 0, 5));
}

static std::vector<std::pair<int, int>> row2() {
  std::vector<std::pair<int, int>> v;
  for (int x = 0; x < 40; x++)
    v.push_back({x, 2});
  return v;
}

// Bit 0x40 marks a hit; 1, 2, 4 and 8 add left, down, right and up. Cell (1, 1) starts at pixel
// (8, 8), left of and above a sprite at (12, 12): 0x40 + 1 + 8 = 0x49. Row 2 starts at y = 16,
// just past a sprite covering 0 to 15, and still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileCollision,
    ::testing::Values(TileCase{16, 0, row2(), 0x46}, TileCase{12, 0, row2(), 0x46},
                      TileCase{12, 0, {{1, 2}}, 0x43}, TileCase{400, 0, row2(), 0},
                      TileCase{16, 0, {}, 0},
                      // Up and left: the cell above-left of a sprite at (12, 12).
                      TileCase{12, 12, {{1, 1}}, 0x49}, TileCase{12, 12, {{3, 1}}, 0x4C},
                      TileCase{16, 12, {{2, 1}}, 0x48}, TileCase{12, 12, {{1, 2}}, 0x41}));

TEST_F(Bg, TileCollisionArrayFormAndNoMap) {
  qv_sprite_set_size(0, 16, 16);
  EXPECT_EQ(0, qv_sprite_tile_collision(0, 1, 0));
  ASSERT_FALSE(disp.setBgSize(1, 4, 4));
  disp.setBgTile(1, 1, 1, 7);
  // The array is both input and output: each code is replaced by its own collision result. Code 9
  // is nowhere in the map, so its entry becomes 0.
  uint8_t codes[3] = {0, 7, 9};
  disp.spriteTileCollision(0, 1, codes, 3);
  EXPECT_NE(0, codes[0]);
  EXPECT_EQ(0x40, codes[1] & 0x40);
  EXPECT_EQ(0, codes[2]);
}
