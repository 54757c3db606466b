// The text-side screen statements and functions: thin parsers over the
// console and video groups of the C interface.
#include <cmath>
#include "basic.h"
#include "output.h"
#include "graphics/colorspace.h"
#include "graphics/qv_video.h"
#include "screen/qv_conio.h"
#include "screen/tvutil.h"

// The background engine's prompt shrink remembers a text window to restore;
// WINDOW drops that.  Weak, so that the text screen works without the engine.
void bg_windows_drop(bool text_only) __attribute__((weak));

namespace {

// The operands of F(a, b, ...): "(" (error 19 without it), the integers
// separated by commas, ")".
bool int_args(Basic *b, int *v, int n) {
  if (*b->cur_token != I_OPENPAR) {
    err = ERR_PAREN;
    return false;
  }
  b->cur_token++;
  for (int i = 0; i < n; i++)
    if (b->getParam(v[i], i + 1 < n ? I_COMMA : I_CLOSEPAR)) return false;
  return true;
}

// F(n) with n in lo..hi; false with the error set.
bool range_arg(Basic *b, int &n, int lo, int hi) {
  double v = b->getparam();
  if (err) return false;
  int64_t i = to_int64(v);
  if (std::isnan(v) || i < lo || i > hi) {
    E_VALUE(lo, hi);
    return false;
  }
  n = (int)i;
  return true;
}

}  // namespace

void Basic::iwindow() {
  if (bg_windows_drop) bg_windows_drop(true);
  if (*cur_token == I_OFF) {
    cur_token++;
    qv_window_off();
    return;
  }
  int x, y, w, h;
  if (getParam(x, I_COMMA) || getParam(y, I_COMMA) || getParam(w, I_COMMA) ||
      getParam(h, TOK_NONE))
    return;
  qv_window(x, y, w, h);
}

void Basic::ifont() {
  int old_w = f_width, old_h = f_height;
  int cx = qv_pos_x(), cy = qv_pos_y();
  if (is_strexp()) {
    BString name = istrexp();
    if (err) return;
    if (*cur_token != I_SIZE) {
      E_SYNTAX(I_SIZE);
      return;
    }
    cur_token++;
    int w, h;
    if (getParam(w, TV_FONT_MIN, TV_FONT_MAX, I_COMMA) ||
        getParam(h, TV_FONT_MIN, TV_FONT_MAX, TOK_NONE))
      return;
    int n = qv_font_by_name(name.c_str(), w, h);
    if (n >= 0) ret_num[0] = n;
  } else {
    int n;
    if (getParam(n, 0, qv_font_count() - 1, TOK_NONE)) return;
    if (qv_font(n) == 0) ret_num[0] = n;
  }
  // The cursor keeps its pixel position, also when the font was not found.
  if (f_width && f_height)
    qv_locate((int)std::ceil((double)cx * old_w / f_width),
              (int)std::ceil((double)cy * old_h / f_height));
}

void Basic::ilistfonts() {
  for (int i = 0; i < qv_font_count(); i++) {
    int w = 0, h = 0;
    const char *name = qv_font_info(i, &w, &h);
    c_printf("%d\t%s\t%dx%d\n", i, name ? name : "", w, h);
  }
}

void Basic::iloadfont() {
  BString name = getParamFname();
  if (err) return;
  if (name.length()) qv_load_font(name.c_str());
}

void Basic::ilocate() {
  int x, y;
  if (getParam(x, I_COMMA) || getParam(y, TOK_NONE)) return;
  qv_locate(x, y);
}

void Basic::icolor() {
  uint32_t fg, bg = 0, cur;
  if (getParam(fg, TOK_NONE)) return;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(bg, TOK_NONE)) return;
    if (*cur_token == I_COMMA) {
      cur_token++;
      if (getParam(cur, TOK_NONE)) return;
      qv_cursor_color(csp.fromIndexed(cur));
    }
  }
  qv_color(csp.fromIndexed(fg), csp.fromIndexed(bg));
}

void Basic::ichar() {
  int x, y, c;
  if (getParam(x, I_COMMA) || getParam(y, I_COMMA) || getParam(c, TOK_NONE)) return;
  qv_char_set(x, y, c);
}

double Basic::ncharfun() {
  int v[2];
  if (!int_args(this, v, 2)) return 0;
  return qv_char_get(v[0], v[1]);
}

void Basic::icscroll() {
  int x1, y1, x2, y2, d;
  if (getParam(x1, I_COMMA) || getParam(y1, I_COMMA) || getParam(x2, I_COMMA) ||
      getParam(y2, I_COMMA) || getParam(d, TOK_NONE))
    return;
  qv_cscroll(x1, y1, x2, y2, d);
}

double Basic::ncsize() {
  int n;
  if (!range_arg(this, n, 0, 1)) return 0;
  return n ? qv_csize_height() : qv_csize_width();
}

double Basic::npos() {
  int n;
  if (!range_arg(this, n, 0, 1)) return 0;
  return n ? qv_pos_y() : qv_pos_x();
}

double Basic::nrgb() {
  int v[3];
  if (!int_args(this, v, 3)) return 0;
  return qv_rgb_indexed(v[0], v[1], v[2]);
}
