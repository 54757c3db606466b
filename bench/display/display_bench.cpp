// Speed of the display's hot paths at 1920 x 1080 (mode 20), without a
// window: composing a frame with 16 full-screen layers blended, drawing
// text cells, filling and copying full-screen rectangles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "alpha-lib/overlay_alpha.h"
#include "graphics/disp_gfx.h"
#include "screen/tvutil.h"
#include "sdl/sdlgfx.h"

using bench_clock = std::chrono::steady_clock;

template <typename F> static double ms_per_run(int runs, F f) {
  f();  // warm up
  auto t0 = bench_clock::now();
  for (int i = 0; i < runs; i++)
    f();
  return std::chrono::duration<double, std::milli>(bench_clock::now() - t0).count() / runs;
}

// A full-screen half-transparent picture blended over the composition,
// as a background layer or sprite of that size is.
struct Layer {
  std::vector<uint32_t> px;    // full screen, translucent
  std::vector<uint32_t> tile;  // 16 rows, opaque or transparent
};

static void paint(uint32_t *comp, int w, int h, int pitch, void *user) {
  Layer *l = static_cast<Layer *>(user);
  overlay_alpha_stride_div255_round_approx(comp, l->px.data(), comp, pitch, h, w, w);
}

// The blend from a 16-row pattern that stays in the cache, opaque and
// transparent in runs of pixels, as the tiles of background layers mostly
// are.
static void paint_tiled(uint32_t *comp, int w, int h, int pitch, void *user) {
  Layer *l = static_cast<Layer *>(user);
  for (int y = 0; y < h; y += 16)
    overlay_alpha_stride_div255_round_approx(comp + (size_t)y * pitch, l->tile.data(),
                                             comp + (size_t)y * pitch, pitch,
                                             std::min(16, h - y), w, w);
}

int main() {
  if (!disp.prepareMode(19)) {
    fprintf(stderr, "no video memory\n");
    return 1;
  }
  int w = disp.width(), h = disp.height();
  std::vector<Layer> layers(16);
  for (int i = 0; i < 16; i++) {
    layers[i].px.resize((size_t)w * h);
    for (size_t p = 0; p < layers[i].px.size(); p++)
      layers[i].px[p] = ((uint32_t)(p * 2654435761u) & 0x00FFFFFF) | (uint32_t)(64 + i * 8) << 24;
    layers[i].tile.resize((size_t)w * 16);
    for (size_t p = 0; p < layers[i].tile.size(); p++)
      layers[i].tile[p] = ((p / 8 + i) % 3 ? 0xFF000000u : 0) | (uint32_t)(p * 40503u & 0xFFFFFF);
  }
  double compose_plain = ms_per_run(50, [] {
    disp.setPixelsChanged();
    disp.compose();
  });
  std::vector<int> ids;
  for (int i = 0; i < 16; i++)
    ids.push_back(disp.addBgLayer(paint_tiled, i, &layers[i]));
  double compose16_tiled = ms_per_run(20, [] { disp.compose(); });
  for (int id : ids)
    disp.removeBgLayer(id);
  for (int i = 0; i < 16; i++)
    disp.addBgLayer(paint, i, &layers[i]);
  double compose16 = ms_per_run(20, [] { disp.compose(); });

  tv_init();
  tv_setcolor(0xFFFFFFFF, 0xFF000000);
  tv_setFontByIndex(0);
  int cw = tv_get_cwidth(), ch = tv_get_cheight();
  double text = ms_per_run(5, [&] {
    for (int i = 0; i < 100000; i++)
      tv_write(i % cw, (i / cw) % ch, 'A' + i % 58);
  });
  double fill = ms_per_run(50, [&] { disp.fillRect(0, 0, w, h, 0xFF336699); });
  double blit = ms_per_run(50, [&] { disp.blitRect(0, h, 0, 0, w, h); });
  double blit_overlap = ms_per_run(50, [&] { disp.blitRect(0, 0, 1, 1, w - 1, h - 1); });
  double blit_alpha = ms_per_run(20, [&] { disp.blitRectAlpha(0, h, 0, 0, w, h); });

  // The render thread on a driver whose present returns at once: it should
  // hold about 60 frames per second.
  disp.init(nullptr);
  disp.begin(false, false, false, 14);
  uint32_t f0 = disp.frame();
  auto t0 = bench_clock::now();
  SDL_Delay(2000);
  double seconds = std::chrono::duration<double>(bench_clock::now() - t0).count();
  double fps = (disp.frame() - f0) / seconds;
  disp.end();

  printf("render thread, dummy driver:            %8.1f frames per second\n", fps);
  printf("compose 1920x1080, no layers:           %8.3f ms\n", compose_plain);
  printf("compose 1920x1080, 16 layers blended:   %8.3f ms  (16 distinct full-screen pictures)\n",
         compose16);
  printf("compose 1920x1080, 16 layers of tiles:  %8.3f ms  (opaque and transparent pixels)\n",
         compose16_tiled);
  printf("100000 text cells (6x8):                %8.3f ms\n", text);
  printf("fill 1920x1080:                         %8.3f ms\n", fill);
  printf("blit 1920x1080 from off-screen rows:    %8.3f ms\n", blit);
  printf("blit 1919x1079 onto itself (+1,+1):     %8.3f ms\n", blit_overlap);
  printf("alpha blit 1920x1080:                   %8.3f ms\n", blit_alpha);
  return 0;
}
