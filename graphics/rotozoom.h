// Rotation and zoom of 32-bit bitmaps, nearest-neighbour sampling: the
// pictures of sprites.
#pragma once
#include "rz_surface.h"

// A new bitmap that owns its pixels, or null for a null source or a
// result too large to allocate. angle in degrees; a negative zoom mirrors
// that axis. The system always passes smooth 0; interpolation is not
// offered and the argument is ignored.
rz_surface_t *rotozoomSurfaceXY(const rz_surface_t *src, double angle, double zoom_x,
                                double zoom_y, int smooth);

// The same picture into dst, an owning bitmap whose buffer is kept when
// it is large enough and replaced otherwise, so that a picture rendered
// again and again allocates only when it grows. False, with dst empty
// (0 x 0), where rotozoomSurfaceXY gives null.
bool rotozoomInto(const rz_surface_t *src, double angle, double zoom_x, double zoom_y,
                  rz_surface_t *dst);

// Makes dst an owning w x h bitmap whose pixels are left as they were,
// keeping its buffer when that is large enough and not far too large.
// False, with dst empty, for a size that is refused or cannot be had.
bool rz_reserve(rz_surface_t *dst, int w, int h);

// A zero-filled (transparent) w x h bitmap that owns its pixels, or null.
rz_surface_t *rz_new(int w, int h);
