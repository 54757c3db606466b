// The heartbeat that runs after every statement, and the clocks.
#include "events.h"

#include <time.h>
#include <algorithm>
#include <unistd.h>
#include "console.h"
#include "basic.h"
#include "events_trap.h"
#include "screen/tTVscreen.h"
#include "sdl/host.h"
#include "sdl/sdlgfx.h"
#include "sdl/TKeyboard.h"
#include "sound/sound.h"

uint32_t last_frame = 0;
uint32_t event_profile[7];

namespace {

uint64_t last_extra_poll = 0;

// The coarse clock is cheap enough to read every 20th statement.
uint64_t ms_ticks() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return (uint64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Microseconds since some fixed moment; never goes back and, in 64 bits,
// never wraps.
uint64_t mono_us() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

void poll_host() {
  if (con) con->poll();
}

// Ctrl-C or print screen waiting in the key queue; non-zero after Break.
int hotkeys() {
  if (!ps2available()) return 0;
  uint16_t k = ps2peek();
  return k ? process_hotkeys(k, false) : 0;
}

}  // namespace

uint32_t qv_utick() { return (uint32_t)mono_us(); }

uint32_t qv_tick() { return qv_utick() / 1000; }

void qv_udelay(uint32_t us) {
  uint32_t start = qv_utick();
  while (qv_utick() - start < us) {}
}

void note_waiting_work() {
  if (keys_waiting > 0 || (bc && bc->event_calls_waiting)) poll_counter.store(0, std::memory_order_relaxed);
}

void process_events_poll() {
  poll_counter.store(20, std::memory_order_relaxed);
  uint64_t now = ms_ticks();
  if (now - last_extra_poll >= 4) {
    last_extra_poll = now;
    poll_host();
  }
  note_waiting_work();
}

// The enabled flag is read once, so channels that end in the same frame all
// call their procedures although the first call disarms ON PLAY.
void play_events() {
  if (!event_play_enabled || !bc) return;
  for (int ch = 0; ch < 3; ch++) {
    if (!bc->in_module_call && BasicSound::m_finished[ch]) bc->event_handle_play(ch);
  }
}

void process_events_frame() {
  last_extra_poll = ms_ticks();
  last_frame = disp.frame();
  event_profile[0] = qv_utick();
  sc0.updateCursor();
  event_profile[1] = qv_utick();
  disp.updateBg();
  event_profile[2] = qv_utick();
  BasicSound::pumpEvents();
  event_profile[3] = qv_utick();
  play_events();
  event_profile[4] = qv_utick();
  if (bc && !bc->in_module_call && event_sprite_proc_idx != (int32_t)NO_PROC)
    bc->event_handle_sprite();
  event_profile[5] = qv_utick();
  if (bc && !bc->in_module_call && event_pad_enabled) bc->event_handle_pad();
  event_profile[6] = qv_utick();
  // The profile bar is drawn here while PROFILE is on.
  poll_host();
  note_waiting_work();
}

void wait_for_host(uint64_t us) {
  // Waking for the next frame keeps the heartbeat's frame pass (cursor
  // blink, sound, BASIC events) on time while the thread sleeps; without a
  // render thread the wait lasts a frame's time at most.
  int64_t frame_us = disp.usUntilNextFrame();
  us = std::min<uint64_t>(us, frame_us < 0 ? 16667 : (uint64_t)frame_us);
  platform_wait_events((int)std::max<uint64_t>(1, (us + 999) / 1000));
  note_waiting_work();
}

void qv_wait(uint32_t ms) {
  if (!ms) return;
  // Elapsed time on the 64-bit clock: no wrap of the 32-bit counters can
  // end the wait early or make it last for ever.
  uint64_t start = mono_us(), span = (uint64_t)ms * 1000;
  for (uint64_t passed; (passed = mono_us() - start) < span;) {
    process_events();
    if (hotkeys()) return;
    wait_for_host(span - passed);
  }
}

void qv_process_events() { process_events(); }

int qv_process_events_check() {
  process_events();
  return hotkeys();
}

int qv_process_events_wait() {
  if (qv_process_events_check()) return 1;
  wait_for_host(1000);
  return 0;
}

void qv_set_cpu_speed(int) {}
