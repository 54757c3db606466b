// The drawing-layer functions of the C interface.  They have a file of their
// own so that a test program can put its own recording pair in their place.
#include "graphics/qv_bg.h"
#include "sdl/sdlgfx.h"

int qv_add_bg_layer(layer_painter_t painter, int prio, void *user) {
  return disp.addBgLayer(painter, prio, user);
}

void qv_remove_bg_layer(int index) { disp.removeBgLayer(index); }
