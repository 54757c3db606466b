// The input functions of the language (PAD, KEY, INKEY, INKEY$, the
// direction constants and the mouse functions) and the ON PAD event source.
#include "basic.h"
#include "events_trap.h"
#include "screen/qv_input.h"

namespace {

// "(" or an error; nothing is read when an error is already set.
bool open_paren(uint32_t *&tok) {
  if (err) return false;
  if (*tok != I_OPENPAR) { err = ERR_PAREN; return false; }
  tok++;
  return true;
}

bool close_paren(uint32_t *&tok) {
  if (err) return false;
  if (*tok != I_CLOSEPAR) { err = ERR_PAREN; return false; }
  tok++;
  return true;
}

}  // namespace

// PAD(n[, e]): the pad's state, or with e not 0 the bits pressed since the
// last look (RET(0) then holds the bits released, RET(1) the state).
double Basic::npad() {
  int n = 0, e = 0;
  if (!open_paren(cur_token)) return 0;
  if (getParam(n, 0, MAX_PADS - 1, TOK_NONE)) return 0;
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(e, 0, 3, TOK_NONE)) return 0;
  }
  if (!close_paren(cur_token)) return 0;
  uint32_t s = qv_pad_state(n);
  if (!e) return s;
  uint32_t old = (uint32_t)event_pad_last[n];
  ret_num[0] = old & ~s;
  ret_num[1] = s;
  event_pad_last[n] = (int32_t)s;
  return s & ~old;
}

double Basic::nkey() {
  double k = getparam();
  if (err) return 0;
  return qv_key_state(to_int32(k));
}

// INKEY and INKEY().
double Basic::ninkey() {
  if (*cur_token == I_OPENPAR) {
    cur_token++;
    if (!close_paren(cur_token)) return 0;
  }
  return qv_inkey();
}

// One byte for codes up to 255, two (high byte first) for the special keys.
BString Basic::sinkey() {
  if (*cur_token == I_OPENPAR) {
    cur_token++;
    if (!close_paren(cur_token)) return BString();
  }
  int k = qv_inkey();
  BString s;
  if (k >= 256) s.concat((char)(k >> 8));
  if (k) s.concat((char)(k & 0xFF));
  return s;
}

double Basic::nup() { return 8; }
double Basic::ndown() { return 2; }
double Basic::nleft() { return 1; }
double Basic::nright() { return 4; }

double Basic::nmousex() { return qv_mouse_abs_x(); }
double Basic::nmousey() { return qv_mouse_abs_y(); }
double Basic::nmousedx() { return qv_mouse_rel_x(); }
double Basic::nmousedy() { return qv_mouse_rel_y(); }
double Basic::nmousewheel() { return qv_mouse_wheel(); }

double Basic::nmousebutton() {
  double v = getparam();
  if (err) return 0;
  int n = to_int32(v);
  if (n < 1 || n > 32) { E_VALUE(1, 32); return 0; }
  return qv_mouse_button(n - 1);
}

// ON PAD: the first armed pad whose state changed since the last look gets
// its procedure called with the pad number and the changed bits; one call
// per frame at most.
void Basic::event_handle_pad() {
  for (int p = 0; p < MAX_PADS; p++) {
    if (event_pad_proc_idx[p] == (int32_t)NO_PROC) continue;
    int32_t s = (int32_t)qv_pad_state(p);
    int32_t old = event_pad_last[p];
    event_pad_last[p] = s;
    if (s == old) continue;
    init_stack_frame();
    push_num_arg(p);
    push_num_arg(old ^ s);
    do_call((uint32_t)event_pad_proc_idx[p]);
    return;
  }
}
