// The input C interface over the keyboard, the controllers and the mouse
// record of the event pump.
#include "screen/qv_input.h"

#include "console.h"
#include "error.h"
#include "screen/ps22tty.h"
#include "screen/tTVscreen.h"
#include "sdl/TKeyboard.h"
#include "sdl/host.h"
#include "sdl/sdljoy.h"

namespace {

// The cursor pad: keyboard key codes and the pad bits they give.
struct key_bit { int key; uint32_t bit; };
// Key codes as TKeyboard::state takes them, not console codes; 24 to 27 are the arrows, the same
// numbers special_key translates. Several held keys combine: 24 with 90 gives PAD_LEFT | PAD_X.
const key_bit cursor_pad[] = {
  {24, PAD_LEFT}, {25, PAD_UP}, {26, PAD_RIGHT}, {27, PAD_DOWN},
  {32, PAD_START}, {31, PAD_SELECT},
  {90, PAD_X}, {88, PAD_A}, {83, PAD_B}, {65, PAD_Y},
};

}  // namespace

uint32_t cursor_pad_state() {
  uint32_t m = 0;
  for (const key_bit &k : cursor_pad)
    if (TKeyboard::state(k.key)) m |= k.bit;
  return m;
}

uint32_t qv_pad_state(int n) {
  switch (n) {
    case PAD_BOTH: return (joy.read() & PAD_ALL) | cursor_pad_state();
    case PAD_KEYBOARD: return cursor_pad_state();
    case PAD_CONTROLLERS: return joy.read() & PAD_ALL;
    default: return 0;
  }
}

// Does not wait for a key. The result can be 0 even when a key was waiting, since Ctrl + Space
// only switches the kana mode and gives no code.
int qv_inkey() {
  if (!sc0.isKeyIn()) return 0;
  uint16_t key = ps2read();
  process_hotkeys(key, true);
  return key;
}

int qv_key_state(int k) {
  if (k < 0 || k > 255) {
    E_VALUE(0, 255);
    return -1;
  }
  return TKeyboard::state(k) ? 1 : 0;
}

int qv_mouse_abs_x() { return (int)mouse.abs_x; }
int qv_mouse_abs_y() { return (int)mouse.abs_y; }

// Reading consumes the motion: a second call before the pump records more gives 0. The two axes
// are cleared separately.
double qv_mouse_rel_x() {
  double d = mouse.rel_x;
  mouse.rel_x = 0;
  return d;
}

double qv_mouse_rel_y() {
  double d = mouse.rel_y;
  mouse.rel_y = 0;
  return d;
}

// The mask keeps the shift count within 0 to 31, so 33 tests bit 1.
int qv_mouse_button(int n) { return (mouse.buttons >> (n & 31)) & 1; }
int qv_mouse_buttons() { return mouse.buttons; }

int qv_mouse_wheel() {
  int w = mouse.wheel;
  mouse.wheel = 0;
  return w;
}

void qv_mouse_warp(int x, int y) {
  mouse.abs_x = x;
  mouse.abs_y = y;
}

bool pad_held_at_start() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) platform_process_events();
  return qv_pad_state(PAD_BOTH) != 0;
}
