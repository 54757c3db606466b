// Speed of composing the sprite and background engine at 1920 x 1080
// (mode 20), without a window: 16 full-screen tile layers and 128 sprites
// that are rotated, zoomed and blended.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include "graphics/qv_bg.h"
#include "sdl/sdlgfx.h"

using bench_clock = std::chrono::steady_clock;

template <typename F> static double ms_per_run(int runs, F f) {
  f();  // warm up
  auto t0 = bench_clock::now();
  for (int i = 0; i < runs; i++)
    f();
  return std::chrono::duration<double, std::milli>(bench_clock::now() - t0).count() / runs;
}

int main() {
  if (!disp.prepareMode(19)) {
    fprintf(stderr, "no video memory\n");
    return 1;
  }
  disp.reset();
  const int W = disp.width(), H = disp.height();
  uint32_t *mem = disp.pixels();
  const int pitch = disp.pitch();
  // Tiles 0..15 of 16 x 16 pixels in the first off-screen rows: each half
  // transparent, half opaque in stripes; a 64 x 64 sprite picture below.
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16 * 16; x++)
      mem[(size_t)(H + y) * pitch + x] = (x / 4 % 2 ? 0xFF000000u : 0x80000000u) | (x * 977u);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++)
      mem[(size_t)(H + 32 + y) * pitch + x] = ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 900)
                                                  ? 0xC0000000u | (x * 4) | (y * 4) << 8
                                                  : 0;
  for (int n = 0; n < MAX_BG; n++) {
    qv_bg_set_size(n, W / 16 + 1, H / 16 + 1);
    qv_bg_set_tile_size(n, 16, 16);
    qv_bg_set_pattern(n, 0, H, 16);
    uint8_t *t = qv_bg_get_tiles(n);
    for (int i = 0; i < (W / 16 + 1) * (H / 16 + 1); i++)
      t[i] = (uint8_t)((i + n) % 16);
    qv_bg_move(n, n * 3, n * 5);
    qv_bg_enable(n);
  }
  for (int s = 0; s < MAX_SPRITES; s++) {
    qv_sprite_set_pattern(s, 0, H + 32);
    qv_sprite_set_size(s, 64, 64);
    qv_sprite_set_angle(s, s * 2.8);
    qv_sprite_set_scale_x(s, 1.0 + (s % 4) * 0.5);
    qv_sprite_set_scale_y(s, 1.0 + (s % 3) * 0.5);
    qv_sprite_set_alpha(s, 200);
    qv_sprite_move(s, (s * 151) % (W - 64), (s * 97) % (H - 64));
    qv_sprite_enable(s);
  }

  // Best of several rounds, one worker and all of them side by side in
  // each round: the machine is shared.
  const int all = disp.composeWorkers();
  const int counts[2] = {1, all};
  double moving[2] = {1e9, 1e9}, turning[2] = {1e9, 1e9}, backgrounds[2] = {1e9, 1e9};
  int frame = 0;
  for (int round = 0; round < 3; round++) {
    for (int k = 0; k < 2; k++) {
      disp.setComposeWorkers(counts[k]);
      for (int s = 0; s < MAX_SPRITES; s++)
        qv_sprite_enable(s);
      moving[k] = std::min(moving[k], ms_per_run(50, [&] {
        // Sprites move: their pictures stay as rendered.
        for (int s = 0; s < MAX_SPRITES; s++)
          qv_sprite_move(s, (s * 151 + frame) % (W - 64), (s * 97 + frame) % (H - 64));
        frame++;
        disp.setBgModified();
        disp.compose();
      }));
      turning[k] = std::min(turning[k], ms_per_run(25, [&] {
        // Sprites turn: every picture is rendered again.
        for (int s = 0; s < MAX_SPRITES; s++)
          qv_sprite_set_angle(s, s * 2.8 + frame);
        frame++;
        disp.compose();
      }));
      for (int s = 0; s < MAX_SPRITES; s++)
        qv_sprite_disable(s);
      backgrounds[k] = std::min(backgrounds[k], ms_per_run(50, [&] {
        disp.setBgModified();
        disp.compose();
      }));
    }
  }
  printf("1920x1080, 16 backgrounds of 16x16 tiles, 128 sprites of 64x64 rotated, zoomed, "
         "alpha 200\n");
  printf("%u cores; ms/frame with          1 worker  %2d workers\n",
         std::thread::hardware_concurrency(), all);
  printf("  compose, sprites moving:        %7.2f   %7.2f\n", moving[0], moving[1]);
  printf("  compose, sprites turning:       %7.2f   %7.2f\n", turning[0], turning[1]);
  printf("  compose, backgrounds alone:     %7.2f   %7.2f\n", backgrounds[0], backgrounds[1]);
  return 0;
}
