/*
 * Passes image requests on to bfs and returns its result unchanged. qv_load_image_to fills in a
 * copy of the default record and goes through qv_load_image.
 */
#include "qv_img.h"
#include <sys/stat.h>
#include <cstdio>
#include "error.h"
#include "sdl/sdlgfx.h"
#include "system/sdfiles.h"

const qv_image_spec qv_image_spec_default = QV_IMAGE_SPEC_DEFAULT;

int qv_load_image(const char *path, qv_image_spec *spec) {
  if (!spec)
    return -1;
  if (!path)
    return ERR_BAD_FNAME;
  return bfs.loadBitmap(path, spec->dst_x, spec->dst_y, spec->off_x, spec->off_y, spec->width,
                        spec->height, spec->scale_x, spec->scale_y, spec->key);
}

int qv_load_image_to(const char *path, int x, int y, uint32_t key) {
  qv_image_spec spec = qv_image_spec_default;
  spec.dst_x = x;
  spec.dst_y = y;
  spec.key = key;
  return qv_load_image(path, &spec);
}

int qv_save_screenshot() {
  char name[32];
  struct stat st;
  for (int i = 0; i < 10000; i++) {
    snprintf(name, sizeof name, "screen_%04d.png", i);
    // A failing stat is taken to mean that the name is free; ERR_IO follows only when 0000 to 9999
    // all exist.
    if (stat(name, &st) != 0)
      return bfs.saveBitmap(name, 0, 0, disp.width(), disp.height());
  }
  return ERR_IO;
}
