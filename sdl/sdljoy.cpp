// Game controllers: device events keep the list of controllers, their
// state gives the pad mask.
#include "sdl/sdljoy.h"

#include <algorithm>
#include "sdl/host.h"

Joystick joy;
std::vector<SDL_JoystickID> Joystick::controllers;
// Returned again by read() while no events are queued, so an idle frame asks SDL nothing.
uint32_t Joystick::last_mask = 0;

namespace {

// Past this the left stick counts as a direction; exactly -16384 does not.
constexpr int STICK_LOW = -16384, STICK_HIGH = 16385;

// One row per button. mask_of() ORs in the bit of each row whose button is held, so mapping
// another button needs only a new row.
struct button_bit { SDL_GameControllerButton button; uint32_t bit; };
const button_bit button_bits[] = {
  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},
  {SDL_CONTROLLER_BUTTON_START, PAD_START}, {SDL_CONTROLLER_BUTTON_BACK, PAD_SELECT},
  {SDL_CONTROLLER_BUTTON_X, PAD_X}, {SDL_CONTROLLER_BUTTON_A, PAD_A},
  {SDL_CONTROLLER_BUTTON_B, PAD_B}, {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_R}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_L},
  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RSTICK}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LSTICK},
};

}  // namespace

// The d-pad and the left stick set the same direction bits, so either of them is enough for a
// direction. Nothing cancels opposites: d-pad left with the stick pushed right gives PAD_LEFT |
// PAD_RIGHT, 0x05.
uint32_t Joystick::mask_of(SDL_GameController *gc) {
  uint32_t m = 0;
  for (const button_bit &b : button_bits)
    if (SDL_GameControllerGetButton(gc, b.button)) m |= b.bit;
  int x = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX);
  int y = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY);
  // The first values that count are -16385 and 16385, so the dead zone is symmetric. SDL's
  // vertical axis grows downward, which makes negative y up.
  if (x < STICK_LOW) m |= PAD_LEFT;
  if (x >= STICK_HIGH) m |= PAD_RIGHT;
  if (y < STICK_LOW) m |= PAD_UP;
  if (y >= STICK_HIGH) m |= PAD_DOWN;
  return m;
}

// Only added and removed events are acted on; other queued events just cause the mask to be
// sampled anew from SDL's current state.
uint32_t Joystick::read() {
  if (controller_events.empty()) return last_mask;
  while (!controller_events.empty()) {
    SDL_Event ev = controller_events.front();
    // Popped before it is handled, since the continue statements below would otherwise meet the
    // same event forever.
    controller_events.pop_front();
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
      // In an added event SDL puts a device index in which, but in a removed event an instance ID.
      // Indexes shift as devices come and go, so the list holds instance IDs.
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(ev.cdevice.which);
      // A repeated added event for a controller already in the list would
      // open it twice and count its bits twice.
      if (id < 0 || std::find(controllers.begin(), controllers.end(), id) != controllers.end())
        continue;
      SDL_GameControllerOpen(ev.cdevice.which);
      controllers.push_back(id);
    } else if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
      SDL_JoystickID id = ev.cdevice.which;
      auto it = std::find(controllers.begin(), controllers.end(), id);
      if (it == controllers.end()) continue;
      if (SDL_GameController *gc = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(gc);
      controllers.erase(it);
    }
  }
  uint32_t m = 0;
  for (SDL_JoystickID id : controllers)
    if (SDL_GameController *gc = SDL_GameControllerFromInstanceID(id)) m |= mask_of(gc);
  last_mask = m;
  return m;
}

// Queued events stay queued. read() puts a controller back in the list only on an added event.
void Joystick::reset() {
  for (SDL_JoystickID id : controllers)
    if (SDL_GameController *gc = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(gc);
  controllers.clear();
  last_mask = 0;
}
