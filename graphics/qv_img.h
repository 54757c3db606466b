// The image group of the C interface. Both loaders return 0 or an error
// number and leave err alone.
#pragma once
#include <cstdint>

// The record and the loaders are shared with native code, in C.
#include "sys/include/qv_image.h"

extern const qv_image_spec qv_image_spec_default;

// Writes the whole screen to the first free "screen_NNNN.png" of the
// working directory; 0 or an error number.
int qv_save_screenshot();
