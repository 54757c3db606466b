// The video group of the C interface: screen modes, colour spaces, the
// frame counter, text colours and the pixel primitives, for the screen
// statements, modules and native code.  Functions that can fail return -1
// with the error set (qv_point returns 0).
#pragma once
#include <cstdint>

// Native code reaches these functions under their C names.
#include "sys/include/qv_video.h"

extern "C" uint32_t qv_rgb(int r, int g, int b);
