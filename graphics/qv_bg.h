// The background, sprite and drawing-layer group of the C interface.
// Functions check their operands, set err and return -1 on failure (null
// for qv_bg_get_tiles); on success they return 0 or the value asked for.
#pragma once
#include <cstdint>
#include "graphics/bgengine.h"

// The background and sprite functions have C linkage: native code reaches
// them under these names.
#include "sys/include/qv_bg.h"

int qv_add_bg_layer(layer_painter_t painter, int prio, void *user);
void qv_remove_bg_layer(int index);
