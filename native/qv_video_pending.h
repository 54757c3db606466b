// qv_rgb of the video C interface, which modules need now.  The stand-in
// behind this declaration is weak, so that the display's own definition
// replaces it when the video group lands.
#pragma once
#include <cstdint>

extern "C" {
uint32_t qv_rgb(uint8_t r, uint8_t g, uint8_t b);
}
