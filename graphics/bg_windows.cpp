/*
 * Clears the bottom five text rows of enabled backgrounds and later undoes that. resize_windows
 * cuts or switches off the layers that reach into those rows, notes per layer what to undo, and
 * moves the text window there if a layer was cut; restore_windows replays the notes. The flags
 * restore_bgs and restore_text_window say which half is outstanding. While either is set another
 * resize does nothing, so the saved values are not overwritten by shrunken ones.
 */
#include "bg_windows.h"
#include "graphics/qv_bg.h"
#include "screen/tvutil.h"

bg_text_hooks_t bg_text_hooks;
bool restore_bgs;
bool restore_text_window;
int32_t original_bg_height[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1};
bool turn_bg_back_on[16];
uint16_t original_text_pos[2];

static void set_text_window(int x, int y, int w, int h) {
  tv_window_set(x, y, w, h);
  if (bg_text_hooks.set_window)
    bg_text_hooks.set_window(x, y, w, h);
}

void bg_windows_forget(int n) {
  if (n < 0 || n >= 16)
    return;
  original_bg_height[n] = -1;
  turn_bg_back_on[n] = false;
}

void bg_windows_drop(bool text_only) {
  restore_text_window = false;
  if (!text_only)
    restore_bgs = false;
}

void resize_windows() {
  if (restore_bgs || restore_text_window)
    return;
  int x, y, w, h;
  tv_window_get(&x, &y, &w, &h);
  int cols = tv_get_cwidth(), rows = tv_get_cheight();
  if (x != 0 || y != 0 || w != cols || h != rows || rows < 5)
    return;
  // First pixel row of the prompt: 30 rows at a font height of 8 give 200. A layer from 0 with
  // height 240 is cut to 200, one starting at 200 is switched off.
  int r = (rows - 5) * f_height;
  bool shrunk = false;
  for (int i = 0; i < 16; i++) {
    if (qv_bg_enabled(i) != 1)
      continue;
    int wy = qv_bg_win_y(i), wh = qv_bg_win_height(i);
    if (wy >= r) {
      qv_bg_disable(i);
      turn_bg_back_on[i] = true;
      restore_bgs = true;
    } else if (wy + wh < r) {
      original_bg_height[i] = -1;
      turn_bg_back_on[i] = false;
    } else {
      original_bg_height[i] = wh;
      qv_bg_set_window(i, qv_bg_win_x(i), wy, qv_bg_win_width(i), r - wy);
      turn_bg_back_on[i] = false;
      restore_bgs = true;
      shrunk = true;
    }
  }
  // When layers were merely switched off, the text window stays at full size, and restore_bgs
  // alone brings them back.
  if (!shrunk)
    return;
  int cx = 0, cy = 0;
  if (bg_text_hooks.get_cursor)
    bg_text_hooks.get_cursor(&cx, &cy);
  original_text_pos[0] = cx;
  original_text_pos[1] = cy;
  set_text_window(0, rows - 5, w, 5);
  if (bg_text_hooks.set_cursor)
    bg_text_hooks.set_cursor(0, 0);
  if (bg_text_hooks.clear_window)
    bg_text_hooks.clear_window();
  else
    tv_cls();
  restore_text_window = true;
}

void restore_windows() {
  if (restore_text_window) {
    restore_text_window = false;
    set_text_window(0, 0, tv_get_cwidth(), tv_get_cheight());
    if (bg_text_hooks.set_cursor)
      bg_text_hooks.set_cursor(original_text_pos[0], original_text_pos[1]);
  }
  if (restore_bgs) {
    restore_bgs = false;
    for (int i = 0; i < 16; i++) {
      if (turn_bg_back_on[i])
        qv_bg_enable(i);
      else if (original_bg_height[i] >= 0)
        qv_bg_set_window(i, qv_bg_win_x(i), qv_bg_win_y(i), qv_bg_win_width(i),
                         original_bg_height[i]);
    }
  }
}
