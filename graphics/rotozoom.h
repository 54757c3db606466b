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

// A zero-filled (transparent) w x h bitmap that owns its pixels, or null.
rz_surface_t *rz_new(int w, int h);
