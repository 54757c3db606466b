/* Pads, keys and the mouse for native code. */
#ifndef QV_INPUT_H
#define QV_INPUT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pad numbers: both sources, the keyboard's cursor pad, the controllers. */
enum { PAD_BOTH = 0, PAD_KEYBOARD = 1, PAD_CONTROLLERS = 2, MAX_PADS = 3 };

/* The pad mask of pad n; 0 for any other n. */
uint32_t qv_pad_state(int n);
/* The next console key code without waiting, 0 for none. */
int qv_inkey(void);
/* 1 while keyboard key k is held, else 0; -1 with error 22 outside
 * 0..255. */
int qv_key_state(int k);
int qv_mouse_abs_x(void);
int qv_mouse_abs_y(void);
/* Movement since the last call; the stored sum is cleared. */
double qv_mouse_rel_x(void);
double qv_mouse_rel_y(void);
/* 1 while button n + 1 is held (n taken modulo 32). */
int qv_mouse_button(int n);
int qv_mouse_buttons(void);
/* Wheel movement since the last call; cleared. */
int qv_mouse_wheel(void);
/* Sets the stored position; the host's pointer stays where it is. */
void qv_mouse_warp(int x, int y);

#ifdef __cplusplus
}
#endif

#endif
