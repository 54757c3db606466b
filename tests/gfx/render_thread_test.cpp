// Sprites and backgrounds changed by the interpreter thread while the
// render thread composes them, as in the running program.
#include <gtest/gtest.h>
#include "error.h"
#include "graphics/qv_bg.h"
#include "sdl/sdlgfx.h"

namespace {
void wait_frames(uint32_t n) {
  uint32_t start = disp.frame();
  for (int i = 0; i < 10000 && disp.frame() - start < n; i++)
    SDL_Delay(1);
}
uint32_t shown(int x, int y) {
  SDL_Surface *c = disp.composition();
  return ((uint32_t *)c->pixels)[(size_t)y * (c->pitch / 4) + x];
}
}  // namespace

TEST(RenderThread, ComposesWhileTheInterpreterChangesEverything) {
  disp.init(nullptr);
  err = 0;
  disp.begin(false, false, false, 12);  // 320 x 240
  ASSERT_EQ(0, err);
  uint32_t *mem = disp.pixels();
  int pitch = disp.pitch();
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++)
      mem[y * pitch + x] = 0xFF000000;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      mem[(300 + y) * pitch + x] = 0xFF0000FF;
  for (int s = 0; s < 16; s++) {
    qv_sprite_set_pattern(s, 0, 300);
    qv_sprite_set_size(s, 16, 16);
    qv_sprite_move(s, s * 10, s * 5);
    qv_sprite_enable(s);
  }
  // Layer maps are replaced and freed while frames are composed; sprites
  // turn, and collision tests read their pictures.
  for (int i = 0; i < 300; i++) {
    qv_bg_set_size(i % 16, 1 + i % 40, 1 + i % 30);
    qv_bg_enable(i % 16);
    if (i % 7 == 0)
      qv_bg_off();
    for (int s = 0; s < 16; s++)
      qv_sprite_set_angle(s, i * 3 + s);
    qv_sprite_collision(i % 16, (i + 1) % 16);
    if (i % 50 == 0)
      qv_sprite_off();
    if (i % 50 == 1)
      for (int s = 0; s < 16; s++) {
        qv_sprite_set_pattern(s, 0, 300);
        qv_sprite_set_size(s, 16, 16);
        qv_sprite_enable(s);
      }
    SDL_Delay(1);
  }
  qv_bg_off();
  qv_sprite_off();
  qv_sprite_set_pattern(0, 0, 300);
  qv_sprite_set_size(0, 16, 16);
  qv_sprite_move(0, 100, 100);
  qv_sprite_enable(0);
  wait_frames(3);
  EXPECT_EQ(0xFF0000FFu, shown(108, 108));
  EXPECT_EQ(0x40, qv_sprite_collision(0, 0));
  disp.end();
}
