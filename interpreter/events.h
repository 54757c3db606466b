// The heartbeat that runs after every statement, and the clocks.
#pragma once
#include <cstdint>
#include "sdl/sdlgfx.h"

extern uint32_t last_frame;
// Microsecond stamps of the phases of the last frame pass: start, cursor,
// background hook, sound sequencer, ON PLAY, ON SPRITE, ON PAD.
extern uint32_t event_profile[7];

// Every 20th call: polls the host when 4 ms have passed.
void process_events_poll();
// Once per displayed frame: cursor blink, sound, BASIC events.
void process_events_frame();
// ON PLAY for the channels that finished in this frame.
void play_events();

// Counts a statement off poll_counter (see video.h); the new count.
// Interpreter thread.
inline int count_statement() {
  int c = poll_counter.load(std::memory_order_acquire) - 1;
  poll_counter.store(c, std::memory_order_relaxed);
  return c;
}

// The heartbeat of the loops that wait; the common path is one decrement
// and one comparison of the frame counter.  The run loop does the same
// between statements through statement_boundary_due.
inline void process_events() {
  if (count_statement() <= 0) process_events_poll();
  if (disp.frame() != last_frame) process_events_frame();
}

// The statement loop's one test per statement: true when the poll count
// runs out.  The count stands for all work that waits for a statement
// boundary: the render thread sets it to 0 with each frame, and so does
// the interpreter where a key comes while a program runs (key_push, and
// after every host poll) and where an event call is noted (do_call and its
// kind); note_waiting_work keeps it at 0 when the poll sets it anew.  The
// loop then does what process_events and the checks between statements do.
inline bool statement_boundary_due() { return count_statement() <= 0; }
// Leaves the poll count at 0 while a key or event calls wait.
void note_waiting_work();

// The millisecond and microsecond clocks: monotonic, 32 bits, wrapping
// together about every 71.6 minutes.
uint32_t qv_tick();
uint32_t qv_utick();
// Busy-waits us microseconds without a heartbeat.
void qv_udelay(uint32_t us);
// Sleeps until a host event comes, the next frame is due or us microseconds
// have passed, whichever is first; the waiting loops call it between their
// heartbeats instead of spinning. Main thread.
void wait_for_host(uint64_t us);
// Waits ms milliseconds with the heartbeat running; ends early on Break.
void qv_wait(uint32_t ms);
void qv_process_events();
// One heartbeat and the hot-key check; non-zero after Break.
int qv_process_events_check();
// As qv_process_events_check, then sleeps 1 ms unless Break came.
int qv_process_events_wait();
void qv_set_cpu_speed(int speed);
