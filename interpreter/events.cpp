// The heartbeat that runs after every statement, and the clocks.
#include <sys/time.h>
#include <unistd.h>
#include "console.h"

namespace {
int poll_counter = 20;
uint64_t last_extra_poll = 0;

uint64_t ms_ticks() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (uint64_t)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}
}  // namespace

uint32_t qv_utick() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (uint32_t)((uint64_t)tv.tv_sec * 1000000 + tv.tv_usec);
}

uint32_t qv_tick() { return qv_utick() / 1000; }

void qv_udelay(uint32_t us) {
  uint32_t start = qv_utick();
  while (qv_utick() - start < us) {}
}

// The common path is one decrement and one comparison.  Every 20th call the
// host is polled when 4 ms have passed.  The per-frame work (cursor blink,
// sound sequencer, ON PLAY, ON SPRITE, ON PAD, profile bar) joins here once
// the display device supplies a frame counter.
void process_events() {
  if (--poll_counter > 0) return;
  poll_counter = 20;
  uint64_t now = ms_ticks();
  if (now - last_extra_poll >= 4) {
    last_extra_poll = now;
    if (con) con->poll();
  }
}
