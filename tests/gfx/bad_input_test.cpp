// Settings and files from programs at their limits and beyond: composing,
// collision tests and decoding stay inside video memory and the composed
// picture, whose canaries stay as they were, and inside their own buffers,
// which the sanitizer build watches.
#include <climits>
#include <fstream>
#include <random>
#include "gfx_fixture.h"
#include "graphics/pcx.h"
#include "system/sdfiles.h"

using BadInput = Engine;

namespace {
const int extremes[] = {INT_MIN, INT_MIN + 1, -70000, -1025, -1, 0, 1, 319, 320, 479, 480,
                        65535, 65536, INT_MAX - 1, INT_MAX};
}

// Opaque pixels of many colours in all of video memory, so that whatever a
// sprite or a tile shows changes the pixels it lands on.
static void paintOpaque() {
  for (int y = 0; y < disp.lastLine(); y++)
    for (int x = 0; x < disp.width(); x++)
      vram(x, y) = 0xFF000000u | (uint32_t)(x * 7919 + y * 104729);
}

TEST_F(BadInput, SpritesAtTheLimits) {
  GuardedPixels memory(disp.videoMemory()), picture(disp.composition());
  paintOpaque();
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 200; round++) {
    for (int s = 0; s < 8; s++) {
      auto &sp = disp.m_sprite[s];
      qv_sprite_set_pattern(s, pick(0, 320), pick(0, 480));
      qv_sprite_set_size(s, pick(1, 64) * (round % 17 == 0 ? 16 : 1), pick(1, 64));
      qv_sprite_set_frame(s, pick(0, 255), pick(0, 255), pick(0, 1), pick(0, 1));
      qv_sprite_set_angle(s, pick(-720, 720) * (round % 3 ? 1.0 : 0.0));
      qv_sprite_set_scale_x(s, pick(-40, 40) / 8.0);
      qv_sprite_set_scale_y(s, pick(-40, 40) / 8.0);
      qv_sprite_set_alpha(s, pick(0, 255));
      qv_sprite_set_key(s, pick(0, 1) ? 0 : 0xFF000000u);
      int x = pick(0, 3) ? pick(-300, 400) : extremes[pick(0, 14)];
      int y = pick(0, 3) ? pick(-300, 400) : extremes[pick(0, 14)];
      qv_sprite_move(s, x, y);
      qv_sprite_enable(s);
      (void)sp;
    }
    compose();
    for (int a = 0; a < 8; a++)
      for (int b = 0; b < 8; b++)
        qv_sprite_collision(a, b);
  }
  EXPECT_CANARIES_INTACT(memory, "video memory");
  EXPECT_CANARIES_INTACT(picture, "the composed picture");
}

TEST_F(BadInput, BackgroundsAtTheLimits) {
  GuardedPixels memory(disp.videoMemory()), picture(disp.composition());
  paintOpaque();
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 200; round++) {
    int n = pick(0, 15);
    auto &b = disp.m_bg[n];
    qv_bg_set_size(n, pick(1, 255), pick(1, 255));
    qv_bg_set_tile_size(n, pick(8, 255), pick(8, 255));
    qv_bg_set_pattern(n, pick(0, 320), pick(0, 480), pick(0, 320));
    // One window in four from the top left corner: edges are where clipping fails.
    int wx = pick(0, 3) ? pick(0, 311) : 0, wy = pick(0, 3) ? pick(0, 239) : 0;
    qv_bg_set_window(n, wx, wy, pick(9, 320 - wx), pick(0, 240 - wy));
    uint8_t *t = qv_bg_get_tiles(n);
    for (int i = 0; i < b.w * b.h; i++)
      t[i] = (uint8_t)pick(0, 255);
    // The records are open to native code: scrolls anywhere.
    b.scroll_x = pick(0, 1) ? pick(0, 5000) : extremes[pick(0, 14)];
    b.scroll_y = pick(0, 1) ? pick(0, 5000) : extremes[pick(0, 14)];
    qv_bg_enable(n);
    qv_sprite_set_size(0, pick(1, 1024), pick(1, 1024));
    qv_sprite_move(0, extremes[pick(0, 14)], extremes[pick(0, 14)]);
    compose();
    qv_sprite_tile_collision(0, n, pick(0, 255));
    qv_sprite_move(0, pick(-100, 400), pick(-100, 300));
    qv_sprite_tile_collision(0, n, pick(0, 255));
  }
  EXPECT_CANARIES_INTACT(memory, "video memory");
  EXPECT_CANARIES_INTACT(picture, "the composed picture");
}

TEST_F(BadInput, RandomPcxFiles) {
  GuardedPixels memory(disp.videoMemory());
  std::mt19937 rng(3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int bpps[] = {1, 2, 4, 8, 8, 8}, planes[] = {1, 1, 2, 3, 4, 1};
  for (int round = 0; round < 300; round++) {
    std::string f(128, '\0');
    f[0] = 10;
    f[2] = 1;
    int form = pick(0, 5);
    f[3] = (char)bpps[form];
    // One file in four is whole: every row there, in bytes that the
    // run-length code takes literally, placed from its corner, so that it
    // is drawn to the edges of video memory.
    bool whole = pick(0, 3) == 0;
    f[65] = (char)(whole || pick(0, 9) ? planes[form] : pick(0, 255));
    int w = pick(1, 700), h = pick(1, 700);
    f[8] = (char)((w - 1) & 255);
    f[9] = (char)((w - 1) >> 8);
    f[10] = (char)((h - 1) & 255);
    f[11] = (char)((h - 1) >> 8);
    int bpl = whole || pick(0, 9) ? (w * bpps[form] + 7) / 8 : pick(0, 65535);
    f[66] = (char)(bpl & 255);
    f[67] = (char)(bpl >> 8);
    int len = whole ? bpl * planes[form] * h : pick(0, 3) ? pick(0, 20000) : pick(0, 40);
    for (int i = 0; i < len; i++)
      f += (char)pick(0, whole ? 0xBF : 255);
    if (pick(0, 1)) {
      f += (char)12;
      f.append(768, (char)pick(0, 255));
    }
    std::ofstream("fuzz.pcx", std::ios::binary) << f;
    int32_t dx = pick(0, 2) ? pick(-400, 400) : extremes[pick(0, 14)];
    int32_t dy = pick(0, 2) ? pick(-400, 600) : extremes[pick(0, 14)];
    if (dx == -1 && dy != -1)
      dx = -2;
    int32_t ww = pick(0, 1) ? -1 : pick(0, 800), hh = ww == -1 ? -1 : pick(0, 800);
    int32_t ox = whole ? 0 : pick(0, 800), oy = whole ? 0 : pick(0, 800);
    bfs.loadBitmap("fuzz.pcx", dx, dy, ox, oy, ww, hh, 1.0, 1.0, pick(0, 1) ? 0 : 0xFF000000u);
    disp.reset();
  }
  remove("fuzz.pcx");
  EXPECT_CANARIES_INTACT(memory, "video memory");
}
