// The background and sprite statements and functions: thin parsers over
// the qv_bg_ and qv_sprite_ group, which does every range check.
#include "basic.h"
#include "graphics/bg_windows.h"
#include "graphics/qv_bg.h"
#include "graphics/sprite_events.h"
#include "messages.h"

namespace {
// Reads "(a, b, ...)" of count integer operands. Returns false, with the
// error set, when a parenthesis or an operand is missing; an error already
// set at the opening parenthesis stops before anything is evaluated.
bool paren_ints(Basic *b, int *v, int count) {
  if (*b->cur_token != I_OPENPAR) {
    err = ERR_PAREN;
    return false;
  }
  b->cur_token++;
  if (err)
    return false;
  for (int i = 0; i < count; i++) {
    if (b->getParam(v[i], i + 1 < count ? I_COMMA : TOK_NONE))
      return false;
  }
  if (*b->cur_token != I_CLOSEPAR) {
    err = ERR_PAREN;
    return false;
  }
  b->cur_token++;
  return true;
}

// Reads count integer operands separated by commas.
bool ints(Basic *b, int *v, int count) {
  for (int i = 0; i < count; i++)
    if (b->getParam(v[i], i + 1 < count ? I_COMMA : TOK_NONE))
      return false;
  return true;
}
}  // namespace

// BG OFF | BG n [ON] [OFF] [PATTERN x, y, w] [PRIO p] [SIZE tw, th]
//               [TILES w, h] [WINDOW x, y, w, h] ...
void Basic::ibg() {
  if (*cur_token == I_OFF) {
    cur_token++;
    qv_bg_off();
    return;
  }
  int n;
  if (getParam(n, 0, MAX_BG - 1, TOK_NONE))
    return;
  bg_windows_forget(n);
  // A failing option other than TILES leaves its error for the end and
  // lets the options after it run.
  uint8_t pending = 0;
  const char *pending_detail = nullptr;
  while (!end_of_statement()) {
    int v[4];
    token_t opt = *cur_token++;
    int rc = 0;
    switch (opt) {
    case I_ON: rc = qv_bg_enable(n); break;
    case I_OFF: rc = qv_bg_disable(n); break;
    case I_PATTERN:
      if (!ints(this, v, 3)) return;
      rc = qv_bg_set_pattern(n, v[0], v[1], v[2]);
      break;
    case I_PRIO:
      if (!ints(this, v, 1)) return;
      rc = qv_bg_set_priority(n, v[0]);
      break;
    case I_SIZE:
      if (!ints(this, v, 2)) return;
      rc = qv_bg_set_tile_size(n, v[0], v[1]);
      break;
    case I_TILES:
      if (!ints(this, v, 2)) return;
      if (qv_bg_set_size(n, v[0], v[1]))
        return;
      break;
    case I_WINDOW:
      if (!ints(this, v, 4)) return;
      rc = qv_bg_set_window(n, v[0], v[1], v[2], v[3]);
      break;
    default:
      cur_token--;
      err = ERR_SYNTAX;
      err_expected = gettext("expected BG parameter");
      return;
    }
    if (rc && !pending) {
      pending = err;
      pending_detail = err_expected;
    }
    err = 0;
  }
  if (pending) {
    err = pending;
    err_expected = pending_detail;
  }
}

// SPRITE OFF | SPRITE n [ALPHA a] [ANGLE deg] [FLAGS f] [FRAME fx[, fy]]
//   [KEY c] [OFF] [ON] [PATTERN x, y] [PRIO p] [SCALE sx[, sy]] [SIZE w, h]
void Basic::isprite() {
  if (*cur_token == I_OFF) {
    cur_token++;
    qv_sprite_off();
    return;
  }
  int n;
  if (getParam(n, 0, MAX_SPRITES - 1, TOK_NONE))
    return;
  int fx = qv_sprite_frame_x(n), fy = qv_sprite_frame_y(n);
  int f = qv_sprite_opaque(n) | qv_sprite_flip_x(n) << 1 | qv_sprite_flip_y(n) << 2;
  bool opacity_mark = false, frame_mark = false;
  while (!end_of_statement() && !err) {
    token_t opt = *cur_token++;
    int v[2];
    double d[2];
    switch (opt) {
    case I_ALPHA:
      if (getParam(v[0], TOK_NONE)) return;
      qv_sprite_set_alpha(n, v[0]);
      break;
    case I_ANGLE:
      if (getParam(d[0], TOK_NONE)) return;
      qv_sprite_set_angle(n, d[0]);
      break;
    case I_FLAGS:
      if (getParam(v[0], 0, 7, TOK_NONE)) return;
      if ((v[0] ^ f) & 1)
        opacity_mark = true;
      if ((v[0] ^ f) & 6)
        frame_mark = true;
      f = v[0];
      break;
    case I_FRAME:
      if (getParam(fx, TOK_NONE)) return;
      fy = 0;
      if (*cur_token == I_COMMA) {
        cur_token++;
        if (getParam(fy, TOK_NONE)) return;
      }
      frame_mark = true;
      break;
    case I_KEY: {
      uint32_t key;
      if (getParam(key, TOK_NONE)) return;
      qv_sprite_set_key(n, key);
      break;
    }
    case I_OFF: qv_sprite_disable(n); break;
    case I_ON: qv_sprite_enable(n); break;
    case I_PATTERN:
      if (!ints(this, v, 2)) return;
      qv_sprite_set_pattern(n, v[0], v[1]);
      break;
    case I_PRIO:
      if (getParam(v[0], TOK_NONE)) return;
      qv_sprite_set_priority(n, v[0]);
      break;
    case I_SCALE:
      if (getParam(d[0], TOK_NONE)) return;
      d[1] = d[0];
      if (*cur_token == I_COMMA) {
        cur_token++;
        if (getParam(d[1], TOK_NONE)) return;
      }
      qv_sprite_set_scale_x(n, d[0]);
      qv_sprite_set_scale_y(n, d[1]);
      break;
    case I_SIZE:
      if (!ints(this, v, 2)) return;
      qv_sprite_set_size(n, v[0], v[1]);
      break;
    default:
      cur_token--;
      err = ERR_SYNTAX;
      err_expected = gettext("expected sprite parameter");
      break;
    }
  }
  // The error of a refused option stays; the frame, the flags and the
  // reload still happen, so that every SPRITE n renders the picture anew.
  uint8_t e = err;
  const char *detail = err_expected;
  err = 0;
  if (frame_mark && qv_sprite_set_frame(n, fx, fy, f >> 1 & 1, f >> 2 & 1) && !e) {
    e = err;
    detail = err_expected;
  }
  if (opacity_mark)
    qv_sprite_set_opacity(n, f & 1);
  qv_sprite_reload(n);
  if (e) {
    err = e;
    err_expected = detail;
  }
}

// MOVE BG n TO x, y | MOVE SPRITE n TO x, y
void Basic::imove() {
  token_t what = *cur_token;
  if (what != I_BG && what != I_SPRITE) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected BG or SPRITE");
    return;
  }
  cur_token++;
  int n, x, y;
  if (getParam(n, I_TO) || getParam(x, I_COMMA) || getParam(y, TOK_NONE))
    return;
  if (what == I_BG)
    qv_bg_move(n, x, y);
  else
    qv_sprite_move(n, x, y);
}

// PLOT n, x, y, code | PLOT n, x, y, s$ | PLOT n MAP from TO to
void Basic::iplot() {
  int n;
  if (getParam(n, TOK_NONE))
    return;
  if (n < 0 || n >= MAX_BG || !qv_bg_get_tiles(n)) {
    err = ERR_RANGE;
    err_expected = nullptr;
    return;
  }
  if (*cur_token == I_MAP) {
    cur_token++;
    int from, to;
    if (getParam(from, I_TO) || getParam(to, TOK_NONE))
      return;
    qv_bg_map_tile(n, from, to);
    return;
  }
  if (*cur_token != I_COMMA) {
    E_SYNTAX(I_COMMA);
    return;
  }
  cur_token++;
  int x, y;
  if (getParam(x, I_COMMA) || getParam(y, I_COMMA))
    return;
  if (is_strexp()) {
    BString codes = istrexp();
    if (err)
      return;
    qv_bg_set_tiles(n, x, y, (const uint8_t *)codes.c_str(), (int)codes.length());
    return;
  }
  int code;
  if (getParam(code, TOK_NONE))
    return;
  qv_bg_set_tile(n, x, y, code);
}

void Basic::iframeskip() {
  int n;
  if (getParam(n, TOK_NONE))
    return;
  qv_frameskip(n);
}

// LOAD BG n, file$
void Basic::iloadbg() {
  if (*cur_token == I_BG)
    cur_token++;
  int n;
  if (getParam(n, I_COMMA))
    return;
  BString fname = getParamFname();
  if (err || !fname.c_str())
    return;
  qv_bg_load(n, fname.c_str());
}

// SAVE BG n TO file$
void Basic::isavebg() {
  if (*cur_token == I_BG)
    cur_token++;
  int n;
  if (getParam(n, I_TO))
    return;
  BString fname = getParamFname();
  if (err || !fname.c_str())
    return;
  qv_bg_save(n, fname.c_str());
}

double Basic::ntilecoll() {
  int v[3];
  if (!paren_ints(this, v, 3))
    return 0;
  return qv_sprite_tile_collision(v[0], v[1], v[2]);
}

double Basic::nsprcoll() {
  int v[2];
  if (!paren_ints(this, v, 2))
    return 0;
  int a = qv_sprite_enabled(v[0]);
  if (a < 0)
    return -1;
  int b = qv_sprite_enabled(v[1]);
  if (b < 0)
    return -1;
  return a && b ? qv_sprite_collision(v[0], v[1]) : 0;
}

// One operand in parentheses, handed to a reader of the C interface.
static double paren_query(Basic *b, int (*query)(int)) {
  int v;
  if (!paren_ints(b, &v, 1))
    return 0;
  return query(v);
}

double Basic::nsprx() { return paren_query(this, qv_sprite_x); }
double Basic::nspry() { return paren_query(this, qv_sprite_y); }
double Basic::nsprw() { return paren_query(this, qv_sprite_w); }
double Basic::nsprh() { return paren_query(this, qv_sprite_h); }
double Basic::nbscrx() { return paren_query(this, qv_bg_x); }
double Basic::nbscry() { return paren_query(this, qv_bg_y); }

int sprite_event_collision(int *a, int *b) {
  for (int i = 0; i < MAX_SPRITES; i++) {
    if (qv_sprite_enabled(i) != 1)
      continue;
    for (int j = i + 1; j < MAX_SPRITES; j++) {
      if (qv_sprite_enabled(j) != 1)
        continue;
      int r = qv_sprite_collision(i, j);
      if (r > 0) {
        *a = i;
        *b = j;
        return r;
      }
    }
  }
  return 0;
}
