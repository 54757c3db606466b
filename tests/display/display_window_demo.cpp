// Starts the display the way the program does (window size from -s, the
// configured start-up mode with -m, default 14), fills video memory with a
// known picture and presents frames until the file named by -q exists.
//
//   display_window_demo -s 960x540 -m 4 -q /tmp/done
//
// The picture: every 8 x 8 block of the screen in its own colour, a red
// frame along the screen's edges, white at the top-left pixel. It prints
// "ready <mode width> <mode height>" once frames with the picture have been
// presented.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "sdl/sdlgfx.h"

static uint32_t block_colour(int bx, int by) {
  return 0xFF000000u | (uint32_t)((bx * 37) & 255) << 8 | (uint32_t)((by * 53 + 40) & 255) << 16 | 0x40;
}

int main(int argc, char **argv) {
  int mode = SDL_DEFAULT_MODE;
  const char *quit_file = nullptr;
  int opt;
  while ((opt = getopt(argc, argv, "s:m:q:")) != -1) {
    if (opt == 's')
      sscanf(optarg, "%dx%d", &sdl_user_w, &sdl_user_h);
    else if (opt == 'm')
      mode = atoi(optarg);
    else if (opt == 'q')
      quit_file = optarg;
  }
  disp.init(nullptr);
  disp.begin(false, false, false, mode);
  int w = disp.width(), h = disp.height();
  uint32_t *mem = disp.pixels();
  int pitch = disp.pitch();
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint32_t c = block_colour(x / 8, y / 8);
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        c = 0xFF0000FF;
      mem[(size_t)y * pitch + x] = c;
    }
  mem[0] = 0xFFFFFFFF;
  disp.setPixelsChanged();
  uint32_t start = disp.frame();
  bool ready = false;
  for (int i = 0; i < 30000; i++) {  // at most about 5 minutes
    SDL_PumpEvents();
    if (!ready && disp.frame() - start >= 10) {
      printf("ready %d %d\n", w, h);
      fflush(stdout);
      ready = true;
    }
    if (quit_file && access(quit_file, F_OK) == 0)
      break;
    SDL_Delay(10);
  }
  disp.end();
  return 0;
}
