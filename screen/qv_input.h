// The input C interface: pads, keys and the mouse.  Interpreter thread.
#pragma once
#include <cstdint>

// The functions native code calls have C linkage; the pad numbers are
// there too.
#include "sys/include/qv_input.h"

// The pad mask of the keys held now.
uint32_t cursor_pad_state();

// True while any input of pad 0 is held; the host's pending events are
// taken in first, so that controllers present at start are known.
bool pad_held_at_start();
