// The screen-mode, colour and pixel statements and functions: thin parsers
// over the video group of the C interface.  Colour numbers become pixel
// values through the colour space.
#include <cmath>
#include <climits>
#include "basic.h"
#include "graphics/colorspace.h"
#include "graphics/qv_video.h"
#include "screen/tTVscreen.h"

namespace {

uint32_t pixel(uint32_t n) { return csp.fromIndexed(n); }

// An optional ", operand" that ends the statement.
bool optional_colour(Basic *b, uint32_t &c) {
  // Without a comma c keeps the value the caller preset, and that counts as success; false means
  // that the operand could not be read.
  if (*b->cur_token != I_COMMA) return true;
  b->cur_token++;
  return b->getParam(c, TOK_NONE) == 0;
}

}  // namespace

void Basic::iscreen() {
  int m;
  if (getParam(m, TOK_NONE)) return;
  // Mode 0 becomes index -1, which the range check refuses.
  qv_screen((int)((unsigned)m - 1u));
}

// The first operand can stand alone, but a comma after it makes the other four mandatory. Left
// out, h, s and v go on as -1 and g as 1.
void Basic::ipalette() {
  int p, h = -1, s = -1, v = -1, g = 1;
  if (getParam(p, 0, 2, TOK_NONE)) return;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(h, I_COMMA) || getParam(s, I_COMMA) || getParam(v, I_COMMA) ||
        getParam(g, 0, 1, TOK_NONE))
      return;
  }
  qv_palette(p, h, s, v, g != 0);
}

// The first two operands change places on the way: BORDER 3, 5 calls qv_border(5, 3, -1, -1). The
// pair x, w comes whole or not at all.
void Basic::iborder() {
  int a, b, x = -1, w = -1;
  if (getParam(a, I_COMMA) || getParam(b, TOK_NONE)) return;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(x, I_COMMA) || getParam(w, TOK_NONE)) return;
  }
  qv_border(b, a, x, w);
}

void Basic::ivsync() {
  int n = 0;
  // A bare statement skips the parser and passes 0. The lower bound keeps the cast below from
  // turning a negative count into a huge one.
  if (!end_of_statement() && getParam(n, 0, INT_MAX, TOK_NONE)) return;
  qv_vsync((uint32_t)n);
}

double Basic::nframe() { return qv_frame(); }

// Video registers and memory of other machines do not exist here.
void Basic::ivreg() { err = ERR_NOT_SUPPORTED; }
void Basic::ivpoke() { err = ERR_NOT_SUPPORTED; }
double Basic::nvreg() {
  err = ERR_NOT_SUPPORTED;
  return 0;
}
double Basic::nvpeek() {
  err = ERR_NOT_SUPPORTED;
  return 0;
}

double Basic::npsize() {
  double v = getparam();
  if (err) return 0;
  int64_t n = to_int64(v);
  // NaN is tested on the double itself, since the converted integer cannot be relied on to fall
  // outside the range.
  if (std::isnan(v) || n < 0 || n > 2) {
    E_VALUE(0, 2);
    return 0;
  }
  return n == 0 ? qv_psize_width() : n == 1 ? qv_psize_height() : qv_psize_lastline();
}

double Basic::npoint() {
  if (*cur_token != I_OPENPAR) {
    err = ERR_PAREN;
    return 0;
  }
  cur_token++;
  int x, y;
  if (getParam(x, I_COMMA) || getParam(y, I_CLOSEPAR)) return 0;
  return qv_point(x, y);
}

void Basic::igscroll() {
  int x1, y1, x2, y2, d;
  if (getParam(x1, I_COMMA) || getParam(y1, I_COMMA) || getParam(x2, I_COMMA) ||
      getParam(y2, I_COMMA) || getParam(d, TOK_NONE))
    return;
  qv_gscroll(x1, y1, x2, y2, d);
}

void Basic::igprint() {
  int x, y;
  // The bounds come before the casts, as a negative position would wrap in uint16_t. The limit for
  // y is the last line, not the screen height.
  if (getParam(x, 0, qv_psize_width() - 1, I_COMMA) ||
      getParam(y, 0, qv_psize_lastline() - 1, I_COMMA))
    return;
  sc0.set_gcursor((uint16_t)x, (uint16_t)y);
  iprint(2, 0);
}

void Basic::ipset() {
  int x, y;
  uint32_t c;
  if (getParam(x, I_COMMA) || getParam(y, I_COMMA) || getParam(c, TOK_NONE)) return;
  qv_pset(x, y, pixel(c));
}

void Basic::iline() {
  int x1, y1, x2, y2;
  // An omitted colour is still converted, so the line is drawn with pixel(0).
  uint32_t c = 0;
  if (getParam(x1, I_COMMA) || getParam(y1, I_COMMA) || getParam(x2, I_COMMA) ||
      getParam(y2, TOK_NONE) || !optional_colour(this, c))
    return;
  qv_line(x1, y1, x2, y2, pixel(c));
}

void Basic::icircle() {
  int x, y, r;
  uint32_t c, f = 0;
  if (getParam(x, I_COMMA) || getParam(y, I_COMMA) || getParam(r, I_COMMA) ||
      getParam(c, TOK_NONE) || !optional_colour(this, f))
    return;
  // A fill that is omitted or 0 goes on as plain 0 and skips the colour conversion.
  qv_circle(x, y, r, pixel(c), f ? pixel(f) : 0);
}

void Basic::irect() {
  int x1, y1, x2, y2;
  uint32_t c, f = 0;
  if (getParam(x1, I_COMMA) || getParam(y1, I_COMMA) || getParam(x2, I_COMMA) ||
      getParam(y2, I_COMMA) || getParam(c, TOK_NONE) || !optional_colour(this, f))
    return;
  qv_rect(x1, y1, x2, y2, pixel(c), f ? pixel(f) : 0);
}

void Basic::iblit() {
  int x, y, dx, dy, w, h;
  if (getParam(x, I_COMMA) || getParam(y, I_TO) || getParam(dx, I_COMMA) ||
      getParam(dy, I_SIZE) || getParam(w, I_COMMA) || getParam(h, TOK_NONE))
    return;
  if (*cur_token == I_ALPHA) {
    cur_token++;
    qv_blit_alpha(x, y, dx, dy, w, h);
  } else {
    qv_blit(x, y, dx, dy, w, h);
  }
}
