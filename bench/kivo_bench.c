/* Frames per second of nes_next_frame on a ROM that keeps rendering on,
 * single thread, headless. Usage: kivo_bench [rom.nes] [frames] */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "nes.h"

static double now_seconds(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : KIVO_BENCH_ROM;
  int frames = argc > 2 ? atoi(argv[2]) : 3000;
  FILE *f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "cannot open %s\n", path);
    return 1;
  }
  static uint8_t image[1 << 20];
  size_t size = fread(image, 1, sizeof image, f);
  fclose(f);
  nes_state *nes = nes_make();
  if (!nes || !nes_load_ines_data(nes, image, size)) {
    fprintf(stderr, "cannot load %s\n", path);
    return 1;
  }
  /* Let the ROM set up its picture before timing. */
  for (int i = 0; i < 10; i++) nes_next_frame(nes);
  if (!(nes->ppu.show_bg && nes->ppu.show_sprites)) {
    fprintf(stderr, "%s does not keep rendering on\n", path);
    return 1;
  }
  double start = now_seconds();
  for (int i = 0; i < frames; i++)
    if (!nes_next_frame(nes)) {
      fprintf(stderr, "the ROM stopped at frame %d\n", i);
      return 1;
    }
  double elapsed = now_seconds() - start;
  printf("kivo: %d frames in %.3f s: %.0f frames per second (target 600)\n", frames, elapsed,
         frames / elapsed);
  nes_destroy(nes);
  return 0;
}
