// The CONFIG statement and the theme colours of the settings.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "basic.h"
#include "system/basic_config.h"
#include "graphics/colorspace.h"
#include "screen/qv_conio.h"
#include "screen/tvutil.h"
#include "sdl/TKeyboard.h"
#include "sdl/sdlgfx.h"

const char *const config_option_strings[CONFIG_OPTIONS] = {
  "tv_norm", "keyboard", "interlace", "lowpass", "mode", "font", "cursor_color",
  "beep_volume", "line_adjust", "keyword_sep_optional", "phys_mode", "language",
  "record_at_boot", "editor", "audio_device",
};

enum {
  OPT_TV_NORM, OPT_KEYBOARD, OPT_INTERLACE, OPT_LOWPASS, OPT_MODE, OPT_FONT,
  OPT_CURSOR_COLOR, OPT_BEEP_VOLUME, OPT_LINE_ADJUST, OPT_KEYWORD_SEP,
  OPT_PHYS_MODE, OPT_LANGUAGE, OPT_RECORD_AT_BOOT, OPT_EDITOR, OPT_AUDIO_DEVICE,
};

// Colour numbers and pixel values are one in the true-colour space that
// the display starts in: red in the lowest byte, then green, blue, alpha.
uint32_t qv_theme_color(int i) {
  if (i < 0 || i >= CONFIG_COLS) return 0;
  const auto &c = CONFIG.color[i];
  return 0xff000000u | (uint32_t)c.b << 16 | (uint32_t)c.g << 8 | c.r;
}

// CONFIG COLOR i, r, g, b
void Basic::config_color() {
  int i, r, g, b;
  if (getParam(i, 0, CONFIG_COLS - 1, I_COMMA)) return;
  if (getParam(r, 0, 255, I_COMMA)) return;
  if (getParam(g, 0, 255, I_COMMA)) return;
  if (getParam(b, 0, 255, TOK_NONE)) return;
  CONFIG.color[i].r = (uint8_t)r;
  CONFIG.color[i].g = (uint8_t)g;
  CONFIG.color[i].b = (uint8_t)b;
}

// CONFIG option, value: the option by its name (exact case) or number.
void Basic::iconfig() {
  if (*cur_token == I_COLOR) {
    cur_token++;
    config_color();
    return;
  }
  int opt = -1;
  if (is_strexp()) {
    BString name = istrexp();
    if (err) return;
    for (int k = 0; k < CONFIG_OPTIONS; k++)
      if (name == config_option_strings[k]) opt = k;
    if (opt < 0) {
      err = ERR_VALUE;
      err_expected = gettext("unknown configuration variable");
      return;
    }
    if (*cur_token++ != I_COMMA) { E_SYNTAX(I_COMMA); return; }
  } else {
    if (getParam(opt, I_COMMA)) return;
  }
  if (opt == OPT_EDITOR || opt == OPT_AUDIO_DEVICE) {
    BString value = istrexp();
    if (err) return;
    if (opt == OPT_EDITOR) {
      CONFIG.editor = value;
      setenv("EDITOR", value.c_str() ? value.c_str() : "", 1);
    } else {
      CONFIG.audio_device = value;
    }
    return;
  }
  int v;
  switch (opt) {
  case OPT_TV_NORM:
    if (!getParam(v, 0, 2, TOK_NONE)) CONFIG.tv_norm = (uint8_t)v;
    break;
  case OPT_KEYBOARD:
    if (!getParam(v, 0, 4, TOK_NONE)) {
      TKeyboard::setLayout(v);
      CONFIG.keyboard = (int16_t)v;
    }
    break;
  case OPT_INTERLACE:
    if (!getParam(v, TOK_NONE)) CONFIG.interlace = v != 0;
    break;
  case OPT_LOWPASS:
    if (!getParam(v, TOK_NONE)) {
      CONFIG.lowpass = v != 0;
      disp.setFilter(CONFIG.lowpass);
    }
    break;
  case OPT_MODE:
    if (!getParam(v, 1, 20, TOK_NONE)) CONFIG.mode = (uint8_t)v;
    break;
  case OPT_FONT:
    if (!getParam(v, 0, 4, TOK_NONE)) CONFIG.font = (uint8_t)v;
    break;
  case OPT_CURSOR_COLOR: {
    double c;
    if (getParam(c, TOK_NONE)) break;
    if (!(c >= 0 && c <= 4294967295.0)) {
      // The upper bound does not fit the signed range detail.
      std::string fmt = gettext("from %d to %d");
      size_t at = fmt.rfind("%d");
      if (at != std::string::npos) fmt.replace(at, 2, "%u");
      snprintf(tbuf, sizeof tbuf, fmt.c_str(), 0, 4294967295u);
      err = ERR_VALUE;
      err_expected = tbuf;
      break;
    }
    // A colour number of the current colour space; the pixel value is kept.
    CONFIG.cursor_color = csp.fromIndexed((uint32_t)c);
    cursor_color = CONFIG.cursor_color;
    break;
  }
  case OPT_BEEP_VOLUME:
    if (!getParam(v, 0, 15, TOK_NONE)) CONFIG.beep_volume = (uint8_t)v;
    break;
  case OPT_LINE_ADJUST:
    if (!getParam(v, -128, 127, TOK_NONE)) CONFIG.line_adjust = (int8_t)v;
    break;
  case OPT_KEYWORD_SEP:
    if (!getParam(v, TOK_NONE)) CONFIG.keyword_sep_optional = v != 0;
    break;
  case OPT_LANGUAGE:
    if (!getParam(v, 0, 5, TOK_NONE)) CONFIG.language = (uint8_t)v;
    // The resources follow the stored language, also after a range error.
    if (qv_load_lang_resources(CONFIG.language) < 0) {
      err = ERR_FILE_OPEN;
      err_expected = "could not load font files";
      CONFIG.language = 0;
    }
    break;
  default:
    E_VALUE(0, CONFIG_OPTIONS - 1);
    break;
  }
}
