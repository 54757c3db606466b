// A bitmap of 32-bit pixel values, the picture record of sprites.
#pragma once
#include <cstdint>
#include <cstdlib>

struct rz_surface_t {
  uint32_t *pixels;
  int32_t w, h;
  int32_t pitch;  // bytes per row
  uint32_t key;   // 0xFFFFFFFF: no colour key
  bool owns;      // pixels are freed together with the record
  size_t capacity;  // pixels the buffer holds, w * h or more when reused
};

static inline void rz_free(rz_surface_t *s) {
  if (!s)
    return;
  if (s->owns)
    free(s->pixels);
  free(s);
}
