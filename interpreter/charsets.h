// Code point tables of the 8-bit character sets that programs load from.
#pragma once
#include <cstdint>

extern const uint32_t cp437_to_utf8[256];
extern const uint32_t amstradcpc_to_utf8[256];
extern const uint32_t petascii_to_utf8[256];
