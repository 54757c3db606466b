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

// Names of the CONFIG options in number order.
#define CONFIG_OPTIONS 15
extern const char *const config_option_strings[CONFIG_OPTIONS];

// Resets the settings, applies root/config.ini when it opens, and exports
// the editor as EDITOR unless the environment has one.
void loadConfig();
// LOAD CONFIG and SAVE CONFIG.
void iloadconfig();
void isaveconfig();
// Start-up: into the root directory, then the settings.
void basic_init_file_early();
void basic_init_file_late();
// The path of config.ini: in the root directory, or the working directory
// when no root is named.
const char *config_path();
// The pixel value of theme colour i in the current colour space.
uint32_t qv_theme_color(int i);
