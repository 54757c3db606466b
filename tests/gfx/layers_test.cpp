// Composed pictures of background layers, drawing layers and sprites, and
// the sprite-to-sprite collision test.
#include <vector>
#include "gfx_fixture.h"
#include "graphics/sprite_events.h"
#include "events_trap.h"
#include "session.h"

using Layers = Engine;

namespace {
// Layer n shows tile codes 0..3 from a pattern at (0, 248): code c is an
// 8 x 8 square of colours[c].
const uint32_t colours[4] = {RED, GREEN, BLUE, WHITE};
void tile_pattern() {
  for (int c = 0; c < 4; c++)
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++)
        vram(c * 8 + x, 248 + y) = colours[c];
}
}  // namespace

TEST_F(Layers, MapOfCodeZeroCoversTheScreen) {
  tile_pattern();
  ASSERT_EQ(0, qv_bg_set_size(0, 32, 32));
  ASSERT_EQ(0, qv_bg_enable(0));
  compose();
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 320; x += 5)
      ASSERT_EQ(RED, shown(x, y)) << x << "," << y;
}

TEST_F(Layers, ScrolledMapRepeatsInBothDirections) {
  tile_pattern();
  ASSERT_EQ(0, qv_bg_set_size(0, 4, 2));
  // Map row 0: 1 2 3 0, row 1: 3 3 3 3.
  const uint8_t r0[] = {1, 2, 3, 0}, r1[] = {3, 3, 3, 3};
  qv_bg_set_tiles(0, 0, 0, r0, 4);
  qv_bg_set_tiles(0, 0, 1, r1, 4);
  qv_bg_enable(0);
  qv_bg_move(0, 28, 12);  // 4 pixels before the map's right edge, half a row down
  compose();
  EXPECT_EQ(WHITE, shown(0, 0));   // map (3, 1): code 3
  EXPECT_EQ(WHITE, shown(4, 0));   // wrapped to (0, 1): code 3
  EXPECT_EQ(GREEN, shown(4, 4));   // (0, 0) of the next repeat down: code 1
  EXPECT_EQ(RED, shown(0, 4));     // (3, 0): code 0
  EXPECT_EQ(BLUE, shown(12, 4));   // (1, 0): code 2
}

TEST_F(Layers, WindowCutsTilesAndOffsetsTheMap) {
  tile_pattern();
  fill(0, 0, 320, 240, BLACK);
  ASSERT_EQ(0, qv_bg_set_size(0, 8, 8));
  const uint8_t r0[] = {1, 2, 3, 1, 2, 3, 1, 2};
  qv_bg_set_tiles(0, 0, 0, r0, 8);
  qv_bg_enable(0);
  ASSERT_EQ(0, qv_bg_set_window(0, 100, 50, 11, 5));
  compose();
  EXPECT_EQ(BLACK, shown(99, 50));
  EXPECT_EQ(GREEN, shown(100, 50));
  EXPECT_EQ(GREEN, shown(107, 54));
  EXPECT_EQ(BLUE, shown(108, 50));
  EXPECT_EQ(BLUE, shown(110, 54));
  EXPECT_EQ(BLACK, shown(111, 50));
  EXPECT_EQ(BLACK, shown(100, 55));
}

TEST_F(Layers, TransparentPatternPixelsShowWhatLiesBelow) {
  fill(0, 0, 320, 240, BLUE);
  fill(0, 248, 8, 8, 0x00FFFFFF);
  at(3, 251) = RED;
  ASSERT_EQ(0, qv_bg_set_size(0, 40, 30));
  qv_bg_enable(0);
  compose();
  EXPECT_EQ(BLUE, shown(0, 0));
  EXPECT_EQ(RED, shown(3, 3));
  EXPECT_EQ(RED, shown(11, 3));
}

// A pattern that reaches past video memory draws only what lies inside.
TEST_F(Layers, PatternBeyondVideoMemoryIsClipped) {
  ASSERT_EQ(0, qv_bg_set_size(0, 40, 30));
  ASSERT_EQ(0, qv_bg_set_pattern(0, 320, 480, 0));
  ASSERT_EQ(0, qv_bg_set_tile_size(0, 255, 255));
  qv_bg_set_tile(0, 0, 0, 255);
  qv_bg_enable(0);
  compose();
  qv_bg_set_pattern(0, 316, 476, 1);
  compose();
}

namespace {
std::vector<int> order;
void paint(uint32_t *pixels, int w, int h, int pitch, void *user) {
  order.push_back((int)(intptr_t)user);
  pixels[0] = GREEN;
}
}  // namespace

TEST_F(Layers, DrawingLayersPaintBetweenBackgroundsAndSprites) {
  order.clear();
  ASSERT_EQ(0, qv_bg_set_size(4, 40, 30));
  qv_bg_set_priority(4, 5);
  qv_bg_enable(4);
  fill(0, 248, 8, 8, RED);  // tile 0 of layer 4
  fill(8, 300, 1, 1, BLUE); // sprite 0's pattern
  qv_sprite_set_pattern(0, 8, 300);
  qv_sprite_set_size(0, 1, 1);
  qv_sprite_set_priority(0, 5);
  qv_sprite_enable(0);
  int a = qv_add_bg_layer(paint, 5, (void *)1);
  qv_add_bg_layer(paint, 2, (void *)2);
  qv_add_bg_layer(paint, 16, (void *)3);
  int removed = qv_add_bg_layer(paint, 0, (void *)4);
  qv_remove_bg_layer(removed);
  compose();
  EXPECT_EQ((std::vector<int>{2, 1}), order);
  EXPECT_EQ(BLUE, shown(0, 0));  // the sprite, drawn after the painter
  qv_sprite_disable(0);
  compose();
  EXPECT_EQ(GREEN, shown(0, 0));  // the painter over the background
  qv_remove_bg_layer(a);
  for (int i = a; i < a + 4; i++)
    qv_remove_bg_layer(i);
}

namespace {
// Sprite 0 with a 4 x 4 pattern at (0, 300): column x has colour
// 0xFF000000 | x + 1 with row y in the green byte.
void sprite_pattern(int s = 0) {
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++)
      vram(x, 300 + y) = 0xFF000000u | (uint32_t)y << 8 | (uint32_t)(x + 1);
  qv_sprite_set_pattern(s, 0, 300);
  qv_sprite_set_size(s, 4, 4);
  qv_sprite_enable(s);
}
uint32_t pat(int x, int y) { return 0xFF000000u | (uint32_t)y << 8 | (uint32_t)(x + 1); }
}  // namespace

TEST_F(Layers, SpritesOffTheLeftEdge) {
  sprite_pattern();
  qv_sprite_move(0, -5, 10);
  compose();
  EXPECT_EQ(nullptr, disp.m_sprite[0].surf);  // skipped before rendering
  qv_sprite_move(0, -4, 10);
  compose();
  EXPECT_NE(nullptr, disp.m_sprite[0].surf);
  EXPECT_EQ(BLACK, shown(0, 10));
  qv_sprite_move(0, -3, 10);
  compose();
  EXPECT_EQ(pat(3, 0), shown(0, 10));
  EXPECT_EQ(BLACK, shown(1, 10));
}

TEST_F(Layers, SpriteClippedAtTheBottomRight) {
  sprite_pattern();
  qv_sprite_move(0, 318, 238);
  compose();
  EXPECT_EQ(pat(0, 0), shown(318, 238));
  EXPECT_EQ(pat(1, 1), shown(319, 239));
}

TEST_F(Layers, KeyMakesItsColourTransparent) {
  fill(0, 0, 320, 240, WHITE);
  fill(0, 300, 4, 4, BLACK);
  at(1, 300) = RED;
  qv_sprite_set_pattern(0, 0, 300);
  qv_sprite_set_size(0, 4, 4);
  qv_sprite_enable(0);
  compose();
  EXPECT_EQ(BLACK, shown(0, 0));  // key 0: black pattern pixels are drawn
  qv_sprite_set_key(0, BLACK);
  compose();
  EXPECT_EQ(WHITE, shown(0, 0));
  EXPECT_EQ(RED, shown(1, 0));
  // The key compares colour only: a half-transparent black is keyed too.
  at(2, 300) = 0x80000000;
  qv_sprite_reload(0);
  compose();
  EXPECT_EQ(WHITE, shown(2, 0));
}

TEST_F(Layers, SpriteAlphaScalesThePatternsAlpha) {
  fill(0, 0, 320, 240, BLACK);
  fill(0, 300, 4, 4, WHITE);
  qv_sprite_set_pattern(0, 0, 300);
  qv_sprite_set_size(0, 4, 4);
  qv_sprite_set_alpha(0, 128);
  qv_sprite_enable(0);
  compose();
  // 255 * 128 + 0 * 127 + 128, times 257, >> 16 = 128; alpha of the screen.
  EXPECT_EQ(0xFF808080u, shown(0, 0));
  qv_sprite_set_alpha(0, 0);
  compose();
  EXPECT_EQ(BLACK, shown(0, 0));
}

TEST_F(Layers, FlipAndNegativeScaleCancel) {
  sprite_pattern();
  qv_sprite_set_frame(0, 0, 0, 1, 0);
  compose();
  EXPECT_EQ(pat(3, 0), shown(0, 0));
  qv_sprite_set_scale_x(0, -1);
  compose();
  EXPECT_EQ(pat(0, 0), shown(0, 0));
  EXPECT_EQ(pat(3, 0), shown(3, 0));
}

TEST_F(Layers, RotatedSpriteGrowsFromItsPosition) {
  fill(0, 300, 16, 16, RED);
  qv_sprite_set_pattern(0, 0, 300);
  qv_sprite_set_size(0, 16, 16);
  qv_sprite_set_angle(0, 45);
  qv_sprite_move(0, 100, 100);
  qv_sprite_enable(0);
  compose();
  EXPECT_EQ(24, qv_sprite_w(0));
  EXPECT_EQ(24, qv_sprite_h(0));
  EXPECT_EQ(RED, shown(112, 112));
  EXPECT_EQ(RED, shown(112, 122));
  EXPECT_EQ(BLACK, shown(100, 100));
}

TEST_F(Layers, FramesPickCellsOfThePattern) {
  fill(0, 300, 8, 4, RED);
  fill(8, 300, 8, 4, GREEN);
  fill(0, 304, 8, 4, BLUE);
  qv_sprite_set_pattern(0, 0, 300);
  qv_sprite_set_size(0, 8, 4);
  qv_sprite_enable(0);
  const int fx[] = {0, 1, 0}, fy[] = {0, 0, 1};
  const uint32_t want[] = {RED, GREEN, BLUE};
  for (int i = 0; i < 3; i++) {
    qv_sprite_set_frame(0, fx[i], fy[i], 0, 0);
    compose();
    EXPECT_EQ(want[i], shown(0, 0)) << i;
  }
}

// A frame far outside video memory renders transparent, not from memory
// beyond the surface.
TEST_F(Layers, FrameBeyondVideoMemoryIsTransparent) {
  qv_sprite_set_pattern(0, 320, 480);
  qv_sprite_set_size(0, 1024, 1024);
  qv_sprite_set_frame(0, 255, 255, 1, 1);
  qv_sprite_set_scale_x(0, 0.05);
  qv_sprite_set_scale_y(0, 0.05);
  qv_sprite_enable(0);
  fill(0, 0, 320, 240, BLUE);
  compose();
  EXPECT_EQ(BLUE, shown(0, 0));
}

TEST_F(Layers, CollisionNeedsPicturesAndOpaqueOverlap) {
  fill(0, 300, 4, 4, RED);
  for (int s : {0, 1}) {
    qv_sprite_set_pattern(s, 0, 300);
    qv_sprite_set_size(s, 4, 4);
  }
  qv_sprite_move(0, 10, 10);
  qv_sprite_move(1, 8, 8);
  // Never drawn: no pictures, no collision.
  EXPECT_EQ(0, qv_sprite_collision(0, 1));
  qv_sprite_enable(0);
  qv_sprite_enable(1);
  compose();
  EXPECT_EQ(0x49, qv_sprite_collision(0, 1));  // b up and to the left of a
  EXPECT_EQ(0x46, qv_sprite_collision(1, 0));
  // Boxes that only touch.
  qv_sprite_move(1, 14, 10);
  EXPECT_EQ(0, qv_sprite_collision(0, 1));
  // Overlapping boxes whose opaque pixels do not meet.
  qv_sprite_move(1, 12, 10);
  fill(0, 300, 2, 4, 0x00FF0000);
  qv_sprite_reload(0);
  qv_sprite_reload(1);
  compose();
  EXPECT_EQ(0, qv_sprite_collision(1, 0));
  // Alpha 0 never collides.
  fill(0, 300, 4, 4, RED);
  qv_sprite_move(1, 10, 10);
  qv_sprite_set_alpha(1, 0);
  qv_sprite_reload(0);
  compose();
  EXPECT_EQ(0, qv_sprite_collision(0, 1));
  qv_sprite_set_alpha(1, 255);
  compose();
  EXPECT_EQ(0x40, qv_sprite_collision(0, 1));
  EXPECT_EQ(-1, qv_sprite_collision(0, 128));
  EXPECT_EQ(ERR_VALUE, err);
}

// ON SPRITE: the first colliding pair of enabled sprites, smallest first.
TEST_F(Layers, SpriteEventFindsTheFirstPair) {
  fill(0, 300, 4, 4, RED);
  for (int s : {2, 3, 7, 9}) {
    qv_sprite_set_pattern(s, 0, 300);
    qv_sprite_set_size(s, 4, 4);
    qv_sprite_move(s, s * 30, 0);
    qv_sprite_enable(s);
  }
  compose();
  int a = -1, b = -1;
  EXPECT_EQ(0, sprite_event_collision(&a, &b));
  EXPECT_EQ(-1, a);
  qv_sprite_move(9, 212, 2);  // overlaps 7
  qv_sprite_move(3, 61, 0);  // overlaps 2
  EXPECT_EQ(0x44, sprite_event_collision(&a, &b));
  EXPECT_EQ(2, a);
  EXPECT_EQ(3, b);
  qv_sprite_disable(3);
  EXPECT_EQ(0x46, sprite_event_collision(&a, &b));
  EXPECT_EQ(7, a);
  EXPECT_EQ(9, b);
}

namespace {

// A screen on which every line end is a frame of the heartbeat's ON SPRITE
// check.
struct SpriteFrameConsole : TextBufferConsole {
  SpriteFrameConsole() : TextBufferConsole(nullptr) {}
  void newLine() override {
    TextBufferConsole::newLine();
    if (bc && event_sprite_proc_idx != (int32_t)NO_PROC) bc->event_handle_sprite();
  }
};

}  // namespace

// ON SPRITE calls its procedure once with the pair and the collision result,
// then stays off until armed again.
TEST_F(Layers, OnSpriteCallsOnceWithThePair) {
  fill(0, 300, 4, 4, RED);
  for (int s : {4, 5}) {
    qv_sprite_set_pattern(s, 0, 300);
    qv_sprite_set_size(s, 4, 4);
    qv_sprite_move(s, 20, s == 4 ? 20 : 22);
    qv_sprite_enable(s);
  }
  compose();
  Session s;
  SpriteFrameConsole screen;
  con = &screen;
  s.typeAll(
      "10 ON SPRITE CALL HIT\n"
      "20 PRINT \"a\"\n"
      "30 PRINT \"b\"\n"
      "40 END\n"
      "50 PROC HIT(A, B, R)\n"
      "60 PRINT \"<\"; @A; \",\"; @B; \",\"; @R; \">\";\n"
      "70 RETURN\n");
  s.type("RUN");
  EXPECT_EQ(screen.text(), "a\n<4,5,66>b\nOK\n");
  EXPECT_EQ(event_sprite_proc_idx, (int32_t)NO_PROC);
}

namespace {
// A painter that darkens what lies below it in a band across the middle
// rows, so that it shows whether it ran after the layers below and before
// those above.
void darken(uint32_t *pixels, int w, int h, int pitch, void *) {
  for (int y = h / 3; y < 2 * h / 3; y++)
    for (int x = 0; x < w; x++)
      pixels[(size_t)y * pitch + x] = (pixels[(size_t)y * pitch + x] >> 1) & 0xFF7F7F7Fu;
}

// Three layers of tiles of mixed alpha with odd sizes, scrolls and
// windows, a painter between them, and sprites across band, layer and
// screen edges: rotated, zoomed, flipped, keyed and blended.
int busy_scene() {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  const uint32_t alphas[4] = {0, 0x80000000u, 0xFF000000u, 0x3C000000u};
  for (int y = 240; y < 480; y++)
    for (int x = 0; x < 320; x++)
      vram(x, y) = (next() >> 8 & 0xFFFFFF) | alphas[(x / 3 + y / 5) % 4];
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++)
      vram(x, y) = 0xFF000000u | (uint32_t)(x * 7 + y * 3);
  const int tiles[3][2] = {{8, 8}, {13, 7}, {16, 24}};
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(0, qv_bg_set_size(n, 9 + n, 7 + n));
    qv_bg_set_tile_size(n, tiles[n][0], tiles[n][1]);
    qv_bg_set_pattern(n, 0, 250 + n * 60, 320 / tiles[n][0]);
    for (int i = 0; i < (9 + n) * (7 + n); i++)
      qv_bg_set_tile(n, i % (9 + n), i / (9 + n), (int)((next() >> 24) % 40));
    qv_bg_move(n, -37 * n + 5, 11 * n - 23);
    qv_bg_set_priority(n, n * 2);
    qv_bg_enable(n);
  }
  qv_bg_set_window(1, 13, 9, 250, 201);
  int painter = qv_add_bg_layer(darken, 3, nullptr);
  for (int s = 0; s < 24; s++) {
    qv_sprite_set_pattern(s, (s % 5) * 40, 260);
    qv_sprite_set_size(s, 20 + s % 7, 30 - s % 5);
    qv_sprite_set_angle(s, s * 17.5);
    qv_sprite_set_scale_x(s, s % 3 ? 1.0 + s % 4 * 0.7 : -1.3);
    qv_sprite_set_scale_y(s, 0.5 + s % 5 * 0.4);
    qv_sprite_set_alpha(s, 255 - s * 9);
    qv_sprite_set_frame(s, 0, s % 2, s % 3 == 1, s % 4 == 2);
    if (s % 6 == 0)
      qv_sprite_set_key(s, vram((s % 5) * 40 + 1, 261));
    qv_sprite_set_priority(s, s % 6);
    qv_sprite_move(s, (s * 53) % 360 - 30, (s * 41) % 280 - 25);
    qv_sprite_enable(s);
  }
  return painter;
}

std::vector<uint32_t> composed() {
  SDL_Surface *c = disp.composition();
  const uint32_t *p = (const uint32_t *)c->pixels;
  std::vector<uint32_t> out;
  for (int y = 0; y < disp.height(); y++)
    out.insert(out.end(), p + (size_t)y * (c->pitch / 4), p + (size_t)y * (c->pitch / 4) + disp.width());
  return out;
}
}  // namespace

// The frame is shared among threads in bands of rows; whatever their
// number, every frame is the same to the byte, moving and turning sprites
// included.
TEST_F(Layers, WorkersComposeTheSamePicture) {
  std::vector<std::vector<uint32_t>> frames[2];
  const int workers[] = {1, 2, 3, 8};
  for (int k = 0; k < 4; k++) {
    disp.reset();
    int painter = busy_scene();
    disp.setComposeWorkers(workers[k]);
    std::vector<std::vector<uint32_t>> got;
    for (int f = 0; f < 4; f++) {
      for (int s = 0; s < 24; s += 2) {
        qv_sprite_move(s, (s * 53 + f * 29) % 360 - 30, (s * 41 + f * 13) % 280 - 25);
        if (f % 2)
          qv_sprite_set_angle(s + 1, s * 17.5 + f * 40);
      }
      compose();
      got.push_back(composed());
    }
    qv_remove_bg_layer(painter);
    if (k == 0) {
      frames[0] = got;
      continue;
    }
    for (int f = 0; f < 4; f++)
      ASSERT_TRUE(frames[0][f] == got[f]) << workers[k] << " workers, frame " << f;
  }
  disp.setComposeWorkers(0);
  // The scene shows something of each part: not a blank or a copy of
  // video memory.
  EXPECT_NE(frames[0][0], frames[0][1]);
  EXPECT_NE(frames[0][0][0], vram(0, 0));
}

// A moved sprite keeps its rendered picture; a turned one gets a new one.
TEST_F(Layers, PictureRenderedAgainOnlyWhenItChanges) {
  sprite_pattern();
  qv_sprite_set_angle(0, 30);
  compose();
  const rz_surface_t *first = disp.m_sprite[0].surf;
  ASSERT_NE(nullptr, first);
  qv_sprite_move(0, 50, 60);
  compose();
  EXPECT_EQ(first, disp.m_sprite[0].surf);
  EXPECT_EQ(6, qv_sprite_w(0));
  qv_sprite_set_angle(0, 90);
  compose();
  EXPECT_NE(first, disp.m_sprite[0].surf);
  EXPECT_EQ(4, qv_sprite_w(0));
}
