/* Loading pictures into video memory, for native code. Both loaders return
 * 0 or an error number and leave the interpreter's error alone. */
#ifndef QV_IMAGE_H
#define QV_IMAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qv_image_spec {
  int32_t dst_x, dst_y;    /* -1, -1: an off-screen area is allocated */
  int32_t off_x, off_y;    /* first source column and row */
  int32_t width, height;   /* -1, -1: the whole picture from the offset on */
  double scale_x, scale_y; /* factors, or -1 (screen size) and -2 (keep ratio) */
  uint32_t key;            /* colour key as a pixel value; 0: none */
} qv_image_spec;

/* The values that load a whole picture unscaled into a new off-screen area. */
#define QV_IMAGE_SPEC_DEFAULT {-1, -1, 0, 0, -1, -1, 1.0, 1.0, 0}

/* Updates dst and size in *spec to what was loaded; -1 for a null spec. */
int qv_load_image(const char *path, qv_image_spec *spec);
int qv_load_image_to(const char *path, int x, int y, uint32_t key);

#ifdef __cplusplus
}
#endif

#endif
