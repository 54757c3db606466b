// Game controllers as a pad mask: the controllers that SDL reports are
// opened and closed as they come and go, and their buttons, d-pads and
// left sticks merge into one mask.  Interpreter thread only.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <vector>

// Bits of the pad mask, shared by controllers, the keyboard's cursor pad,
// PAD, ON PAD and the native interface.
enum : uint32_t {
  PAD_LEFT = 0x01, PAD_DOWN = 0x02, PAD_RIGHT = 0x04, PAD_UP = 0x08,
  PAD_START = 0x10, PAD_SELECT = 0x20,
  PAD_X = 0x100, PAD_A = 0x200, PAD_B = 0x400, PAD_Y = 0x800,
  PAD_R = 0x1000, PAD_L = 0x2000,
  PAD_RSTICK = 0x10000, PAD_LSTICK = 0x20000,
  PAD_ALL = 0x3FFFF,
};

class Joystick {
public:
  // The controller mask; recomputed only when controller events arrived.
  uint32_t read();
  // Closes every controller and forgets the last mask.
  void reset();
  // SDL instance IDs of the open controllers, in the order they came.
  static std::vector<SDL_JoystickID> controllers;

private:
  static uint32_t mask_of(SDL_GameController *gc);
  static uint32_t last_mask;
};

extern Joystick joy;
