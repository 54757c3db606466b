/* Backgrounds and sprites for native code. The functions check their
 * operands; on failure they set the interpreter's error and return -1
 * (qv_bg_get_tiles returns null), on success 0 or the value asked for. */
#ifndef QV_BG_H
#define QV_BG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Backgrounds: n is the background number, sizes are in tiles, positions
 * and windows in pixels. */
void qv_bg_off(void);
int qv_bg_set_size(int n, int w, int h);
int qv_bg_set_pattern(int n, int x, int y, int pw);
int qv_bg_set_tile_size(int n, int tw, int th);
int qv_bg_set_window(int n, int x, int y, int w, int h);
int qv_bg_enable(int n);
int qv_bg_disable(int n);
int qv_bg_set_priority(int n, int p);
int qv_bg_load(int n, const char *path);
int qv_bg_save(int n, const char *path);
int qv_bg_move(int n, int x, int y);
/* The tile map, one byte per tile, row by row. */
uint8_t *qv_bg_get_tiles(int n);
int qv_bg_map_tile(int n, int from, int to);
int qv_bg_set_tiles(int n, int x, int y, const uint8_t *data, int len);
int qv_bg_set_tile(int n, int x, int y, int code);
int qv_bg_x(int n);
int qv_bg_y(int n);
int qv_bg_win_x(int n);
int qv_bg_win_y(int n);
int qv_bg_win_width(int n);
int qv_bg_win_height(int n);
int qv_bg_enabled(int n);
int qv_frameskip(int n);

/* Sprites: s is the sprite number. A collision result is 0, or 0x40 plus
 * direction bits (0x01 left, 0x02 down, 0x04 right, 0x08 up). */
void qv_sprite_off(void);
int qv_sprite_set_pattern(int s, int x, int y);
int qv_sprite_set_size(int s, int w, int h);
int qv_sprite_enable(int s);
int qv_sprite_disable(int s);
int qv_sprite_set_key(int s, uint32_t colour);
int qv_sprite_set_priority(int s, int p);
int qv_sprite_set_frame(int s, int fx, int fy, int flip_x, int flip_y);
int qv_sprite_set_opacity(int s, int opaque);
int qv_sprite_set_angle(int s, double degrees);
int qv_sprite_set_scale_x(int s, double f);
int qv_sprite_set_scale_y(int s, double f);
int qv_sprite_set_alpha(int s, int a);
int qv_sprite_reload(int s);
int qv_sprite_move(int s, int x, int y);
int qv_sprite_tile_collision(int s, int n, int code);
int qv_sprite_collision(int a, int b);
int qv_sprite_enabled(int s);
int qv_sprite_x(int s);
int qv_sprite_y(int s);
int qv_sprite_w(int s);
int qv_sprite_h(int s);
int qv_sprite_frame_x(int s);
int qv_sprite_frame_y(int s);
int qv_sprite_flip_x(int s);
int qv_sprite_flip_y(int s);
int qv_sprite_opaque(int s);

#ifdef __cplusplus
}
#endif

#endif
