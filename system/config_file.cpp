// config.ini: reading the settings at start and on LOAD CONFIG, writing
// them on SAVE CONFIG.  The file holds key=value lines; keys ignore case.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include "basic_config.h"
#include "error.h"
#include "system/file_replace.h"

const char *config_path() {
  static std::string path;
  const char *root = getenv("QUORVEL_ROOT");
  path = root && *root ? std::string(root) + "/config.ini" : "config.ini";
  return path.c_str();
}

namespace {

// A decimal number at the start of s (blanks skipped, trailing text
// ignored) that lies within lo..hi; false for anything else, so that a
// broken or out-of-range value keeps the default.
bool number_in(const char *s, long lo, long hi, long &v) {
  char *end;
  errno = 0;
  long n = strtol(s, &end, 10);
  if (end == s || errno || n < lo || n > hi) return false;
  v = n;
  return true;
}

void set_u8(const char *s, long lo, long hi, uint8_t &field) {
  long v;
  if (number_in(s, lo, hi, v)) field = (uint8_t)v;
}

void set_flag(const char *s, uint8_t &field) {
  long v;
  if (number_in(s, LONG_MIN, LONG_MAX, v)) field = v != 0;
}

// colorN=r,g,b: up to three parts; a missing or broken part keeps its value.
void set_color(const char *key, const char *value) {
  const char *digits = key + 5;
  char *end;
  long n = strtol(digits, &end, 10);
  if (end == digits) n = 0;  // "color" alone names colour 0
  if (n < 0 || n >= CONFIG_COLS) return;
  uint8_t *rgb[3] = {&CONFIG.color[n].r, &CONFIG.color[n].g, &CONFIG.color[n].b};
  const char *p = value;
  for (int i = 0; i < 3 && p; i++) {
    set_u8(p, 0, 255, *rgb[i]);
    p = strchr(p, ',');
    if (p) p++;
  }
}

void apply(const char *key, const char *value) {
  long v;
  if (strncasecmp(key, "color", 5) == 0) {
    set_color(key, value);
  } else if (!strcasecmp(key, "keyboard")) {
    if (number_in(value, 0, 4, v)) CONFIG.keyboard = (int16_t)v;
  } else if (!strcasecmp(key, "mode")) {
    set_u8(value, 1, 20, CONFIG.mode);
  } else if (!strcasecmp(key, "font")) {
    set_u8(value, 0, 4, CONFIG.font);
  } else if (!strcasecmp(key, "language")) {
    set_u8(value, 0, 5, CONFIG.language);
  } else if (!strcasecmp(key, "beep_volume")) {
    set_u8(value, 0, 15, CONFIG.beep_volume);
  } else if (!strcasecmp(key, "keyword_sep_optional")) {
    set_flag(value, CONFIG.keyword_sep_optional);
  } else if (!strcasecmp(key, "filter")) {
    set_flag(value, CONFIG.lowpass);
  } else if (!strcasecmp(key, "cursor_color")) {
    char *end;
    errno = 0;
    unsigned long long c = strtoull(value, &end, 0);
    if (end != value && !errno && c <= 0xffffffffull && !strchr(value, '-'))
      CONFIG.cursor_color = (uint32_t)c;
  } else if (!strcasecmp(key, "editor")) {
    CONFIG.editor = value;
  } else if (!strcasecmp(key, "audio_device")) {
    CONFIG.audio_device = value;
  }
}

}  // namespace

void loadConfig() {
  CONFIG.setDefaults();
  if (FILE *f = fopen(config_path(), "r")) {
    char *line = nullptr;
    size_t cap = 0;
    ssize_t n;
    while ((n = getline(&line, &cap, f)) >= 0) {
      // The line break is no part of the value, nor is the CR of a file
      // written on another host.
      while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
      if (memchr(line, 0, (size_t)n)) continue;  // a binary line
      char *eq = strrchr(line, '=');
      if (!eq) continue;
      *eq = 0;
      apply(line, eq + 1);
    }
    free(line);
    fclose(f);
  }
  setenv("EDITOR", CONFIG.editor.c_str() ? CONFIG.editor.c_str() : "", 0);
}

void iloadconfig() { loadConfig(); }

void isaveconfig() {
  file_replace out;
  if (out.open(config_path())) { err = ERR_FILE_OPEN; return; }
  FILE *f = out.stream();
  const SystemConfig &c = CONFIG;
  fprintf(f, "keyboard=%d\n", c.keyboard);
  fprintf(f, "mode=%d\n", c.mode);
  fprintf(f, "font=%d\n", c.font);
  fprintf(f, "keyword_sep_optional=%d\n", c.keyword_sep_optional);
  fprintf(f, "language=%d\n", c.language);
  fprintf(f, "filter=%d\n", c.lowpass);
  fprintf(f, "cursor_color=0x%x\n", c.cursor_color);
  fprintf(f, "beep_volume=%d\n", c.beep_volume);
  fprintf(f, "editor=%s\n", c.editor.c_str() ? c.editor.c_str() : "");
  fprintf(f, "audio_device=%s\n", c.audio_device.c_str() ? c.audio_device.c_str() : "");
  for (int i = 0; i < CONFIG_COLS; i++)
    fprintf(f, "color%d=%d,%d,%d\n", i, c.color[i].r, c.color[i].g, c.color[i].b);
  if (uint8_t rc = out.close()) err = rc;
}

void basic_init_file_early() {
  if (const char *root = getenv("QUORVEL_ROOT")) {
    if (chdir(root) != 0) {
      // The working directory stays; the settings are still read from root.
    }
  }
  loadConfig();
}

void basic_init_file_late() {}
