// The heartbeat that runs after every statement, and the clocks.
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include "console.h"
#include "events.h"

int poll_counter = 20;

namespace {
uint64_t last_extra_poll = 0;

// The coarse clock is cheap enough to read every 20th statement.
uint64_t ms_ticks() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return (uint64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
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

// Every 20th heartbeat the host is polled when 4 ms have passed.  The per-frame work (cursor blink,
// sound sequencer, ON PLAY, ON SPRITE, ON PAD, profile bar) joins here once
// the display device supplies a frame counter.
void process_events_poll() {
  poll_counter = 20;
  uint64_t now = ms_ticks();
  if (now - last_extra_poll >= 4) {
    last_extra_poll = now;
    if (con) con->poll();
  }
}

void qv_process_events() { process_events(); }

// One heartbeat and the hot-key check; non-zero after Ctrl-C.
int qv_process_events_check() {
  process_events();
  return key_count ? process_hotkeys(ps2peek(), false) : 0;
}

int qv_process_events_wait() {
  if (qv_process_events_check()) return 1;
  usleep(1000);
  return 0;
}

// Waits ms milliseconds with the heartbeat running; Ctrl-C ends it early.
void qv_wait(uint32_t ms) {
  uint32_t deadline = qv_tick() + ms;
  while (qv_tick() < deadline) {
    if (qv_process_events_check()) return;
    usleep(1000);
  }
}

// This host runs at one speed.
void qv_set_cpu_speed(int speed) { (void)speed; }
