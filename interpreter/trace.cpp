// Tracing and profiling: TRON, TROFF, PROFILE, the trace print of every
// line entered, procedure timing and the heartbeat bar.
#include <cstdio>
#include "basic.h"
#include "output.h"
#include "trace.h"

uint8_t trace_enabled = 0;
uint8_t profile_enabled = 0;
void (*profile_border)(int luminance, int colour, int start, int width) = nullptr;
int (*profile_display_width)() = nullptr;

uint32_t qv_utick();

uint32_t profile_cycles() { return qv_utick() * 160u; }

// The number of the line being entered and a blank, mixed into the output.
void Basic::trace_print() {
  putlinenum(cur_line && *cur_line ? cur_line[1] : LINE_END_NUMBER, 0);
  c_putch(' ', 0);
}

void Basic::itron() { trace_enabled = 1; }
void Basic::itroff() { trace_enabled = 0; }

void Basic::iprofile() {
  token_t t = *cur_token;
  if (t == I_ON) {
    cur_token++;
    profile_enabled = 1;
  } else if (t == I_OFF) {
    cur_token++;
    profile_enabled = 0;
  } else if (t == I_LIST) {
    cur_token++;
    for (int32_t i = 0; i < procs_count; i++) {
      snprintf(lbuf, sizeof lbuf, "%10u %s", procs[i].prof_total, proc_names.name((uint32_t)i));
      c_puts(lbuf, 0);
      newline(0);
    }
  } else {
    err = ERR_SYNTAX;
    err_expected = gettext("expected ON, OFF or LIST");
  }
}

// The per-frame work of the heartbeat as a bar along the border: one 60 Hz
// frame spread over the display's width, a colour per phase.
void Basic::draw_profile() {
  if (!profile_border || !profile_display_width) return;
  static const int colours[6] = {76, 152, 228, 48, 124, 200};
  int w = profile_display_width();
  if (w <= 0) return;
  uint32_t us_per_pixel = 16666u / (uint32_t)w + 1;
  int total = 0;
  for (int k = 0; k < 6; k++) {
    uint32_t n = (event_profile[k + 1] - event_profile[k]) / us_per_pixel;
    if (n > (uint32_t)(w - total)) n = (uint32_t)(w - total);
    if (n > 0) profile_border(112, colours[k], total, (int)n);
    total += (int)n;
  }
  if (total < w) profile_border(32, 0, total, w - total);
}
