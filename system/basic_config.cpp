/*
 * Holds the program's one settings record and its shipped colours, filled in by the constructor
 * before main runs.
 */
#include "basic_config.h"

const uint8_t default_color_scheme[CONFIG_COLS][3] = {
  {0, 0, 0},       {192, 192, 192}, {255, 255, 255}, {128, 128, 128},
  {10, 120, 160},  {140, 140, 140}, {244, 233, 123}, {214, 91, 189},
  {50, 50, 255},   {238, 137, 17},  {84, 255, 0},    {0, 0, 0},
};

SystemConfig CONFIG;

// setDefaults leaves these two fields alone, so they get their starting value here.
SystemConfig::SystemConfig() : interlace(0), lowpass(0) { setDefaults(); }

void SystemConfig::setDefaults() {
  tv_norm = 0;
  line_adjust = 0;
  keyboard = 1;
  for (int i = 0; i < CONFIG_COLS; i++) {
    color[i].r = default_color_scheme[i][0];
    color[i].g = default_color_scheme[i][1];
    color[i].b = default_color_scheme[i][2];
  }
  // Counts from 1, as the CONFIG statement does with its range 1..20.
  mode = 14;
  font = 0;
  cursor_color = 0xff009500;
  beep_volume = 3;
  keyword_sep_optional = 0;
  language = 0;
  editor = "joe";
  audio_device = "default";
}
