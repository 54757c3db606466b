#include "native/qv_video_pending.h"
#include "graphics/colorspace.h"
#include "sdl/sdlgfx.h"

// The display device and its layer list are referenced weakly, so that a
// program that does not link the display otherwise (the headless runner) is
// not made to; the layers are then refused.  The two members are reached
// under their link names for that.
#pragma weak disp
extern "C" {
int layer_list_add(BGEngine *e, layer_painter_t painter, int prio, void *user)
    __asm__("_ZN8BGEngine10addBgLayerEPFvPjiiiPvEiS1_") __attribute__((weak));
void layer_list_remove(BGEngine *e, int index) __asm__("_ZN8BGEngine13removeBgLayerEi")
    __attribute__((weak));
}

extern "C" {

// Returns the layer's index.  When it returns, the render thread paints the
// layer from its next composition on.
__attribute__((weak)) int qv_add_bg_layer(qv_layer_painter_t painter, int prio, void *user) {
  if (!&disp || !layer_list_add) return -1;
  return layer_list_add(&disp, painter, prio, user);
}

// When it returns, no call of the layer's painter runs and none starts: the
// render thread paints under the same lock.
__attribute__((weak)) void qv_remove_bg_layer(int index) {
  if (&disp && layer_list_remove) layer_list_remove(&disp, index);
}

__attribute__((weak)) uint32_t qv_rgb(uint8_t r, uint8_t g, uint8_t b) {
  if (csp.colorSpace() == CS_TRUECOLOR) return csp.colorFromRgb(r, g, b);
  return csp.indexedColorFromRgb(r, g, b);
}

}  // extern "C"
