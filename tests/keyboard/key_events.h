// Builds host key events for the keyboard tests.
#pragma once
#include <SDL.h>

inline SDL_KeyboardEvent key_event(int scancode, Uint16 mod = 0, bool press = true) {
  SDL_KeyboardEvent ev{};
  ev.type = press ? SDL_KEYDOWN : SDL_KEYUP;
  ev.state = press ? SDL_PRESSED : SDL_RELEASED;
  ev.keysym.scancode = (SDL_Scancode)scancode;
  ev.keysym.mod = mod;
  return ev;
}
