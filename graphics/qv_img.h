// The image group of the C interface. Both loaders return 0 or an error
// number and leave err alone.
#pragma once
#include <cstdint>

struct qv_image_spec {
  int32_t dst_x, dst_y;    // -1, -1: an off-screen area is allocated
  int32_t off_x, off_y;    // first source column and row
  int32_t width, height;   // -1, -1: the whole picture from the offset on
  double scale_x, scale_y; // factors, or -1 (screen size) and -2 (keep ratio)
  uint32_t key;            // colour key as a pixel value; 0: none
};

extern const qv_image_spec qv_image_spec_default;

// Updates dst and size in *spec to what was loaded; -1 for a null spec.
int qv_load_image(const char *path, qv_image_spec *spec);
int qv_load_image_to(const char *path, int x, int y, uint32_t key);

// Writes the whole screen to the first free "screen_NNNN.png" of the
// working directory; 0 or an error number.
int qv_save_screenshot();
