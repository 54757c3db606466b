// The input C interface: pads, keys and the mouse.  Interpreter thread.
#pragma once
#include <cstdint>

// Pad numbers: both sources, the keyboard's cursor pad, the controllers.
enum { PAD_BOTH = 0, PAD_KEYBOARD = 1, PAD_CONTROLLERS = 2, MAX_PADS = 3 };

// The pad mask of the keys held now.
uint32_t cursor_pad_state();
// The pad mask of pad n; 0 for any other n.
uint32_t qv_pad_state(int n);
// The next console key code without waiting (hot keys handled), 0 for none.
int qv_inkey();
// 1 while keyboard key k is held, else 0; -1 with error 22 outside 0..255.
int qv_key_state(int k);
int qv_mouse_abs_x();
int qv_mouse_abs_y();
// Movement since the last call; the stored sum is cleared.
double qv_mouse_rel_x();
double qv_mouse_rel_y();
// 1 while button n + 1 is held (n taken modulo 32).
int qv_mouse_button(int n);
int qv_mouse_buttons();
// Wheel movement since the last call; cleared.
int qv_mouse_wheel();
// Sets the stored position; the host's pointer stays where it is.
void qv_mouse_warp(int x, int y);

// True while any input of pad 0 is held; the host's pending events are
// taken in first, so that controllers present at start are known.
bool pad_held_at_start();
