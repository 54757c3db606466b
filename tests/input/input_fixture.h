// Pads for the input tests: keys held in SDL's keyboard state and virtual
// game controllers whose buttons and axes the tests set.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <vector>
#include "events_trap.h"
#include "sdl/host.h"
#include "sdl/sdljoy.h"

// Holds or releases a key as the host's keyboard state shows it.
inline void hold_key(int scancode, bool down = true) {
  int n = 0;
  Uint8 *keys = const_cast<Uint8 *>(SDL_GetKeyboardState(&n));
  ASSERT_LT(scancode, n);
  keys[scancode] = down ? 1 : 0;
}

inline void release_all_keys() {
  int n = 0;
  Uint8 *keys = const_cast<Uint8 *>(SDL_GetKeyboardState(&n));
  for (int i = 0; i < n; i++) keys[i] = 0;
}

// A controller event as the event pump queues it.
inline void queue_controller(Uint32 type, int which) {
  SDL_Event ev{};
  ev.type = type;
  ev.cdevice.which = which;
  controller_events.push_back(ev);
}

// A virtual game controller: buttons by SDL's game controller numbering,
// the left stick on axes 0 and 1.
struct VirtualPad {
  int index = -1;
  SDL_Joystick *js = nullptr;

  VirtualPad() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2,
                                      SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    char mapping[512];
    snprintf(mapping, sizeof mapping,
             "%s,Test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
             "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,"
             "dpleft:b13,dpright:b14,leftx:a0,lefty:a1,",
             guid);
    EXPECT_GE(SDL_GameControllerAddMapping(mapping), 0) << SDL_GetError();
  }
  // Plugs the pad in: the added event reaches the controller queue.
  void plug() {
    queue_controller(SDL_CONTROLLERDEVICEADDED, index);
    joy.read();
    js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(js, nullptr);
  }
  void unplug() { queue_controller(SDL_CONTROLLERDEVICEREMOVED, SDL_JoystickInstanceID(js)); }
  // Sets a button or axis; with notify the change also queues an event.
  void button(SDL_GameControllerButton b, bool down, bool notify = true) {
    SDL_JoystickSetVirtualButton(js, b, down ? 1 : 0);
    changed(notify);
  }
  void axis(int a, int value, bool notify = true) {
    SDL_JoystickSetVirtualAxis(js, a, (Sint16)value);
    changed(notify);
  }
  void changed(bool notify) {
    SDL_JoystickUpdate();
    if (notify) queue_controller(SDL_CONTROLLERBUTTONDOWN, SDL_JoystickInstanceID(js));
  }
  ~VirtualPad() {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
};

class Pads : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
        << SDL_GetError();
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
  }
  void SetUp() override {
    release_all_keys();
    controller_events.clear();
    joy.reset();
    for (int32_t &p : event_pad_last) p = 0;
  }
  void TearDown() override {
    joy.reset();
    controller_events.clear();
    release_all_keys();
  }
};
