/*
 * Converts RGB directly in truecolor; other colour spaces go through the indexed conversion.
 */
#include "native/qv_video_pending.h"
#include "graphics/colorspace.h"

extern "C" {

__attribute__((weak)) uint32_t qv_rgb(uint8_t r, uint8_t g, uint8_t b) {
  if (csp.colorSpace() == CS_TRUECOLOR) return csp.colorFromRgb(r, g, b);
  return csp.indexedColorFromRgb(r, g, b);
}

}  // extern "C"
