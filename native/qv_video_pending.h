// Drawing layers and qv_rgb of the C interface, which modules need now.
// The stand-ins behind these declarations are weak, so that the display's
// own definitions replace them when they land.
#pragma once
#include <cstdint>

typedef void (*qv_layer_painter_t)(uint32_t *pixels, int w, int h, int pitch, void *user);

extern "C" {
int qv_add_bg_layer(qv_layer_painter_t painter, int prio, void *user);
void qv_remove_bg_layer(int index);
uint32_t qv_rgb(uint8_t r, uint8_t g, uint8_t b);
}
