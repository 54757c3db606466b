// The PCX decoder: writes a picture straight into video memory, one row
// at a time, without a buffer for the whole picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads up to len bytes into dst and returns how many were read. With dst
// DRPCX_TELL it returns the current position; with DRPCX_SEEK it moves to
// the absolute position len.
typedef size_t (*drpcx_read_proc)(void *state, void *dst, size_t len);
#define DRPCX_TELL ((void *)-1)
#define DRPCX_SEEK ((void *)-2)

// Decodes rows off_y.. and columns off_x.. (width x height; 0 for the
// whole picture) to (dst_x, dst_y) of video memory. Pixels whose colour
// number equals key (0: none) are not written. w, h and components report
// the picture when not null. flipped and desired_components must be 0.
bool drpcx_load(drpcx_read_proc read, void *state, int flipped, int *w, int *h, int *components,
                int desired_components, int dst_x, int dst_y, int off_x, int off_y, int width,
                int height, uint32_t key);

// The file of the image loader while it runs, and its reader.
extern FILE *pcx_file;
size_t read_pcx_file(void *state, void *dst, size_t len);

// A reader over memory; state points at one of these.
struct image_bytes_t {
  const uint8_t *data;
  size_t size;
  size_t pos;
};
size_t read_image_bytes(void *state, void *dst, size_t len);
