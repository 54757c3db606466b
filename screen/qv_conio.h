// The console C interface: cursor, text window, fonts, cells, scrolling,
// keys, output and filters of the text screen.  Coordinates are cells of
// the current text window unless said otherwise.
#pragma once
#include <cstdint>

// The functions native code calls have C linkage.
#include "sys/include/qv_console.h"

void qv_enable_ansi_mode(int on);
// Loads and selects the fonts that a message language needs: a font index,
// 0 when the language needs none, -1 with the error set.
int qv_load_lang_resources(int language);
