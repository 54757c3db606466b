// Events: ON PAD, ON SPRITE and ON PLAY, and their disarming at the start
// of a run.  (ON ERROR, RESUME and the trap live with ON and the run loop.)
//
// The handlers of the pad, sprite and sound events, which come with those
// devices, make the calls through init_stack_frame, push_num_arg and
// do_call; the calls start between statements (procedures.cpp).
#include "basic.h"
#include "events_trap.h"
#include "graphics/sprite_events.h"

int32_t event_sprite_proc_idx = (int32_t)NO_PROC;
uint8_t event_pad_enabled = 0;
int32_t event_pad_proc_idx[3] = {(int32_t)NO_PROC, (int32_t)NO_PROC, (int32_t)NO_PROC};
int32_t event_pad_last[3] = {0, 0, 0};
uint8_t event_play_enabled = 0;
int32_t event_play_proc_idx[3] = {(int32_t)NO_PROC, (int32_t)NO_PROC, (int32_t)NO_PROC};

// ON PAD(n) ..., ON PLAY(ch) ..., ON SPRITE ...; source is the token after
// ON, already consumed.
void Basic::on_event(token_t source) {
  int n = 0;
  if (source != I_SPRITE) {
    if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return; }
    cur_token++;
    double v = iexp();
    if (err) return;
    if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return; }
    cur_token++;
    n = to_int32(v);
    if (n < 0 || n > 2) { E_VALUE(0, 2); return; }
  }
  token_t t = *cur_token;
  if (t != I_OFF && t != I_CALL) { E_SYNTAX(I_CALL); return; }
  cur_token++;
  bool off = t == I_OFF;
  int32_t proc = off ? (int32_t)NO_PROC : (int32_t)*cur_token++;
  switch (source) {
  case I_PAD:
    if (off) {
      event_pad_enabled = 0;
      for (int32_t &p : event_pad_proc_idx) p = (int32_t)NO_PROC;
    } else {
      event_pad_proc_idx[n] = proc;
      event_pad_enabled = 1;
    }
    break;
  case I_PLAY:
    if (off) {
      event_play_enabled = 0;
    } else {
      event_play_proc_idx[n] = proc;
      event_play_enabled = 1;
    }
    break;
  default:
    event_sprite_proc_idx = proc;
    break;
  }
}

// A channel has finished: its procedure is called with the channel number,
// and ON PLAY is off for all channels until the procedure arms it again.
void Basic::event_handle_play(int ch) {
  if (event_play_proc_idx[ch] == (int32_t)NO_PROC) return;
  init_stack_frame();
  push_num_arg(ch);
  do_call((uint32_t)event_play_proc_idx[ch]);
  event_play_enabled = 0;
}

// At most one collision per frame calls the ON SPRITE procedure with the two
// sprites and the collision result; the event must then be armed again.
void Basic::event_handle_sprite() {
  int a, b;
  int r = sprite_event_collision(&a, &b);
  if (!r) return;
  init_stack_frame();
  push_num_arg(a);
  push_num_arg(b);
  push_num_arg(r);
  do_call((uint32_t)event_sprite_proc_idx);
  event_sprite_proc_idx = (int32_t)NO_PROC;
}

void Basic::disarm_events() {
  event_calls_count = 0;
  event_calls_error = 0;
  event_calls_waiting = 0;
  event_call_open = false;
  event_sprite_proc_idx = (int32_t)NO_PROC;
  event_play_enabled = 0;
  event_pad_enabled = 0;
  for (int i = 0; i < 3; i++) {
    event_pad_proc_idx[i] = (int32_t)NO_PROC;
    event_pad_last[i] = 0;
    event_play_proc_idx[i] = (int32_t)NO_PROC;
  }
}

