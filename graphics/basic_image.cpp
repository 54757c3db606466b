// LOAD IMAGE, SAVE IMAGE and IMGINFO.
#include <climits>
#include <cstdio>
#include <stb/stb_image.h>
#include "basic.h"
#include "graphics/qv_bg.h"
#include "graphics/qv_img.h"
#include "messages.h"
#include "sdl/sdlgfx.h"
#include "system/sdfiles.h"

namespace {
// Two integer operands "a, b"; with min 0 a negative one is refused.
bool pair(Basic *b, int &x, int &y, bool non_negative) {
  if (non_negative)
    return !b->getParam(x, 0, INT_MAX, I_COMMA) && !b->getParam(y, 0, INT_MAX, TOK_NONE);
  return !b->getParam(x, I_COMMA) && !b->getParam(y, TOK_NONE);
}

bool load_option(token_t t) {
  return t == I_TO || t == I_OFF || t == I_SIZE || t == I_KEY || t == I_SCALE || t == I_AS;
}
}  // namespace

// LOAD IMAGE file$ [TO x, y] [OFF x, y] [SIZE w, h] [KEY c] [SCALE sx, sy]
//                  [AS BG n | AS SPRITE a[-b]]
void Basic::ildbmp() {
  BString fname = getParamFname();
  if (err)
    return;
  qv_image_spec spec = qv_image_spec_default;
  // The layer of AS BG, or the sprite range of AS SPRITE.
  const int NO_LAYER = INT_MIN;
  int as_bg = NO_LAYER, first_sprite = -1, last_sprite = -1;
  while (!end_of_statement()) {
    token_t opt = *cur_token++;
    switch (opt) {
    case I_TO:
      if (!pair(this, spec.dst_x, spec.dst_y, false)) return;
      break;
    case I_OFF:
      if (!pair(this, spec.off_x, spec.off_y, true)) return;
      break;
    case I_SIZE:
      if (!pair(this, spec.width, spec.height, true)) return;
      break;
    case I_KEY:
      if (getParam(spec.key, TOK_NONE)) return;
      break;
    case I_SCALE:
      if (getParam(spec.scale_x, I_COMMA) || getParam(spec.scale_y, TOK_NONE)) return;
      break;
    case I_AS:
      if (*cur_token == I_BG) {
        cur_token++;
        if (getParam(as_bg, TOK_NONE)) return;
        first_sprite = -1;
      } else if (*cur_token == I_SPRITE) {
        cur_token++;
        // A range in the form of a line range: a, a-b, a-, or nothing for
        // every sprite.
        double a = 0, b = MAX_SPRITES - 1;
        bool open_start = end_of_statement() || *cur_token == I_MINUS;
        if (!open_start) {
          a = imul();
          if (err) return;
          b = a;
        }
        if (*cur_token == I_MINUS) {
          cur_token++;
          b = MAX_SPRITES - 1;
          if (!end_of_statement() && !load_option(*cur_token)) {
            b = iexp();
            if (err) return;
          }
        }
        if (a < 0 || a > MAX_SPRITES - 1 || b > MAX_SPRITES - 1 || b < a) {
          err = ERR_RANGE;
          return;
        }
        first_sprite = (int)a;
        last_sprite = (int)b;
        as_bg = NO_LAYER;
      } else {
        err = ERR_SYNTAX;
        err_expected = gettext("expected BG or SPRITE");
        return;
      }
      spec.dst_x = spec.dst_y = -1;
      break;
    default:
      cur_token--;
      E_SYNTAX(I_TO);
      return;
    }
  }
  err = (uint8_t)qv_load_image(fname.c_str(), &spec);
  if (err)
    return;
  ret_num[0] = spec.dst_x;
  ret_num[1] = spec.dst_y;
  ret_num[2] = spec.width;
  ret_num[3] = spec.height;
  if (as_bg != NO_LAYER) {
    int tile_w = as_bg >= 0 && as_bg < MAX_BG ? disp.m_bg[as_bg].tile_w : 8;
    qv_bg_set_pattern(as_bg, spec.dst_x, spec.dst_y, tile_w > 0 ? spec.width / tile_w : 0);
  } else if (first_sprite >= 0) {
    for (int s = first_sprite; s <= last_sprite && !err; s++)
      qv_sprite_set_pattern(s, spec.dst_x, spec.dst_y);
  }
}

// SAVE IMAGE file$ [SIZE w, h] [POS x, y]
void Basic::isavepcx() {
  BString fname = getParamFname();
  if (err)
    return;
  int x = 0, y = 0, w = disp.width(), h = disp.height();
  while (!end_of_statement()) {
    token_t opt = *cur_token++;
    if (opt == I_SIZE) {
      if (getParam(w, 0, disp.width() - x, I_COMMA) ||
          getParam(h, 0, disp.lastLine() - y, TOK_NONE))
        return;
    } else if (opt == I_POS) {
      if (getParam(x, 0, disp.width() - 1, I_COMMA) ||
          getParam(y, 0, disp.lastLine() - 1, TOK_NONE))
        return;
    } else {
      cur_token--;
      E_SYNTAX(I_SIZE);
      return;
    }
  }
  // A size given before the position may reach past the screen from
  // there; saveBitmap refuses such an area.
  err = bfs.saveBitmap(fname.c_str() ? fname.c_str() : "", x, y, w, h);
}

// IMGINFO f$: width, height and colour components in RET(0) to RET(2).
void Basic::iimginfo() {
  BString fname = getParamFname();
  if (err)
    return;
  FILE *f = fopen(fname.c_str() ? fname.c_str() : "", "rb");
  if (!f) {
    err = ERR_FILE_OPEN;
    return;
  }
  int w, h, comp;
  int ok = stbi_info_from_file(f, &w, &h, &comp);
  fclose(f);
  if (!ok) {
    err = ERR_FORMAT;
    return;
  }
  ret_num[0] = w;
  ret_num[1] = h;
  ret_num[2] = comp;
}
