// The host's event pump: keyboard, controller and mouse events from SDL.
#pragma once
#include <SDL.h>
#include <deque>

// Pointer state, filled by the event pump.
struct mouse_record {
  int buttons;   // bit b - 1 set while mouse button b is down
  double abs_x, abs_y;  // position of the last motion event
  double rel_x, rel_y;  // relative motion summed since the last read
  int wheel;     // never written by the pump
};
extern mouse_record mouse;

// Game controller events (axis, buttons, devices) in arrival order.
extern std::deque<SDL_Event> controller_events;
constexpr size_t CONTROLLER_QUEUE_LIMIT = 1024;

// Drains SDL's event queue. Interpreter thread.
void platform_process_events();
// Sleeps in SDL's event wait until an event comes or timeout_ms pass, then
// drains the queue. Interpreter thread.
void platform_wait_events(int timeout_ms);

// SIGTERM and SIGINT, and a broken connection to the X server, end the
// process within a second with the user files closed, whatever the main
// thread is doing: it ends the process at its next event pump, or a quit
// thread does after a short grace. Main thread, once, after SDL's video
// start-up.
void platform_install_quit_handlers();

// Runs when the window is closed or the process is told to end, just before
// it ends: closes the user files, so that what was written to them reaches
// the disk.
void platform_close_user_files();
