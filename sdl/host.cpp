// The event pump: SDL events into the raw key queue, the controller queue and
// the mouse record; and the ends of the process that come from outside (the
// window closed, SIGTERM or SIGINT, the X server gone).
#include "sdl/host.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "sdl/TKeyboard.h"
#include "sdl/sdlgfx.h"
#include "system/user_files.h"
#ifdef QV_HAVE_X11
#include <X11/Xlib.h>
#endif

mouse_record mouse;
std::deque<SDL_Event> controller_events;

void platform_close_user_files() {
  // The user files are closed, so that what a program wrote reaches the
  // disk; then every other stdio stream and standard output are flushed,
  // which the fast exit below would otherwise discard.
  for (user_file_t &u : user_files) {
    if (u.f) fclose(u.f);
    u.f = nullptr;
  }
  fflush(nullptr);
}

namespace {

// Exit status asked for by a signal or a lost display, -1 while none.
std::atomic<int> quit_status{-1};
std::atomic<bool> quitting{false};
sem_t quit_posted;
pthread_t main_thread;
// How long the main thread has to end the process itself before the quit
// thread does it in its stead (the main thread may be deep in native code).
const int quit_grace_ms = 250;

// Closes the user files and ends the process; whichever thread comes first
// does it, any later one waits for the end.
[[noreturn]] void quit_now(int status) {
  if (quitting.exchange(true))
    for (;;) pause();
  platform_close_user_files();
  _exit(status);
}

void check_quit() {
  int status = quit_status.load();
  if (status >= 0) quit_now(status);
}

// Async-signal-safe: only an atomic store and sem_post.
void post_quit(int status) {
  int none = -1;
  quit_status.compare_exchange_strong(none, status);
  sem_post(&quit_posted);
}

void on_quit_signal(int sig) { post_quit(128 + sig); }

void quit_thread() {
  while (sem_wait(&quit_posted) != 0) {}
  usleep(quit_grace_ms * 1000);
  quit_now(quit_status.load());
}

#ifdef QV_HAVE_X11
// Xlib calls this when the connection to the X server breaks, on whichever
// thread noticed; it must not return, or Xlib ends the process through
// exit(), whose handlers wait for a render thread stuck in the dead
// connection.
int on_display_lost(Display *) {
  static const char text[] = "Quorvel: the connection to the display was lost\n";
  if (write(2, text, sizeof text - 1) < 0) {}
  if (pthread_equal(pthread_self(), main_thread)) quit_now(1);
  post_quit(1);
  for (;;) pause();
}
#endif

bool is_device_event(Uint32 type) {
  return type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED ||
         type == SDL_CONTROLLERDEVICEREMAPPED;
}

void queue_controller_event(const SDL_Event &ev) {
  // The controller mask is read from the controllers' current state, so a
  // full queue may lose axis and button events but never device events.
  if (controller_events.size() >= CONTROLLER_QUEUE_LIMIT && !is_device_event(ev.type)) return;
  controller_events.push_back(ev);
}

void handle_event(const SDL_Event &ev) {
  switch (ev.type) {
    case SDL_QUIT:
      quit_now(0);
    case SDL_WINDOWEVENT:
      disp.requestPresent();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TKeyboard::push(ev.key);
      break;
    case SDL_MOUSEMOTION:
      mouse.rel_x += ev.motion.xrel;
      mouse.rel_y += ev.motion.yrel;
      mouse.abs_x = ev.motion.x;
      mouse.abs_y = ev.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button >= 1 && ev.button.button <= 32) {
        int bit = (int)(1u << (ev.button.button - 1));
        if (ev.type == SDL_MOUSEBUTTONDOWN) mouse.buttons |= bit;
        else mouse.buttons &= ~bit;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
      queue_controller_event(ev);
      break;
    default:
      break;
  }
}

}  // namespace

void platform_install_quit_handlers() {
  main_thread = pthread_self();
  sem_init(&quit_posted, 0, 0);
  std::thread(quit_thread).detach();
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_quit_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
#ifdef QV_HAVE_X11
  XSetIOErrorHandler(on_display_lost);
#endif
}

void platform_process_events() {
  check_quit();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle_event(ev);
  check_quit();
}

void platform_wait_events(int timeout_ms) {
  check_quit();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) {
    usleep(1000);
    return;
  }
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, timeout_ms)) handle_event(ev);
  platform_process_events();
}
