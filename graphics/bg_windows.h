// Background windows at the direct-mode prompt: after an error the
// layers give up the last five text lines, so that the prompt stays
// readable, and get them back when the program continues.
#pragma once
#include <cstdint>

// What the text screen does when its window changes; the text screen
// fills these in. Without them only the text video layer's window moves.
struct bg_text_hooks_t {
  void (*get_cursor)(int *x, int *y);
  void (*set_cursor)(int x, int y);
  // The text window in cells, scrolling on.
  void (*set_window)(int x, int y, int w, int h);
  void (*clear_window)();
};
extern bg_text_hooks_t bg_text_hooks;

// Called by the direct-mode executor when a command or program ends with
// an error, and before it runs the program again.
void resize_windows();
void restore_windows();
// BG n forgets what the shrink remembered of layer n.
void bg_windows_forget(int n);
// A screen mode change or WINDOW leaves the windows as they are then.
void bg_windows_drop(bool text_only);

extern bool restore_bgs;
extern bool restore_text_window;
extern int32_t original_bg_height[16];
extern bool turn_bg_back_on[16];
extern uint16_t original_text_pos[2];
