/* Screen modes, colour spaces, the frame counter, text colours and the
 * pixel primitives for native code. Functions that can fail return -1 with
 * the error set (qv_point returns 0). Coordinates reach the off-screen
 * rows. */
#ifndef QV_VIDEO_H
#define QV_VIDEO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Mode index 0..19 (the BASIC mode number less one). */
int qv_screen(int index);
int qv_palette(int space, int hue, int saturation, int value, int grey);
int qv_border(int a, int b, int x, int w);
/* Waits until the frame counter reaches frame (the next frame for 0): the
 * frame counter then, or the non-zero result of a break. */
uint32_t qv_vsync(uint32_t frame);
uint32_t qv_frame(void);

/* qv_rgb, which modules need without the rest of this group, is in
 * qv_system.h. */
uint32_t qv_rgb_indexed(int r, int g, int b);
uint32_t qv_rgb_from_indexed(uint32_t c);
void qv_color(uint32_t fg, uint32_t bg);
void qv_cursor_color(uint32_t c);
uint32_t qv_get_fg_color(void);
uint32_t qv_get_bg_color(void);

int qv_psize_width(void);
int qv_psize_height(void);
int qv_psize_lastline(void);

int qv_gscroll(int x1, int y1, int x2, int y2, int direction);
uint32_t qv_point(int x, int y);
void qv_pset(int x, int y, uint32_t c);
void qv_line(int x1, int y1, int x2, int y2, uint32_t c);
void qv_circle(int x, int y, int r, uint32_t c, uint32_t fill);
void qv_rect(int x1, int y1, int x2, int y2, uint32_t c, uint32_t fill);
int qv_blit(int sx, int sy, int dx, int dy, int w, int h);
int qv_blit_alpha(int sx, int sy, int dx, int dy, int w, int h);

/* Text screen modes: the mode that fits w x h cells, and the size of
 * mode index (0, or -1 with the error set outside 0..19). */
int qv_mode_from_size(int *w, int *h);
int qv_mode_size(int index, int *w, int *h);
int qv_num_modes(void);

#ifdef __cplusplus
}
#endif

#endif
