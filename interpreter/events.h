// The heartbeat that runs after every statement, and the clocks.
#pragma once
#include <cstdint>

extern int poll_counter;
// The part of the heartbeat that polls the host; every 20th call.
void process_events_poll();

// Called after every statement, so the common path is one decrement.
inline void process_events() {
  if (--poll_counter > 0) return;
  process_events_poll();
}

uint32_t qv_tick();
uint32_t qv_utick();
void qv_udelay(uint32_t us);
void qv_wait(uint32_t ms);
void qv_process_events();
int qv_process_events_check();
int qv_process_events_wait();
void qv_set_cpu_speed(int speed);
