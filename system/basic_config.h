// The settings record: every option with its default value. Reading and
// writing config.ini and the CONFIG statement build on this record.
#pragma once
#include <cstdint>
#include "BString.h"

#define CONFIG_COLS 12

struct SystemConfig {
  uint8_t tv_norm;
  int8_t line_adjust;
  int16_t keyboard;
  struct { uint8_t r, g, b; } color[CONFIG_COLS];
  uint8_t interlace;
  uint8_t lowpass;
  uint8_t mode;
  uint8_t font;
  uint32_t cursor_color;
  uint8_t beep_volume;
  uint8_t keyword_sep_optional;
  uint8_t language;
  BString editor;
  BString audio_device;

  SystemConfig();
  // Sets every field except interlace and lowpass back to its default.
  void setDefaults();
};

// The twelve theme colours as shipped: background, text, keywords, line
// numbers, numbers, variables, locals, operators, strings, procedures and
// errors, comments, and one colour reachable only through escapes.
extern const uint8_t default_color_scheme[CONFIG_COLS][3];

extern SystemConfig CONFIG;
