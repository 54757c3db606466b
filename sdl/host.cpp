// The event pump: SDL events into the raw key queue, the controller queue and
// the mouse record.
#include "sdl/host.h"

#include <unistd.h>
#include <cstdio>

#include "sdl/TKeyboard.h"
#include "system/user_files.h"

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

}  // namespace

void platform_process_events() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        platform_close_user_files();
        _exit(0);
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
}
