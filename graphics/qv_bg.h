// The background, sprite and drawing-layer group of the C interface.
// Functions check their operands, set err and return -1 on failure (null
// for qv_bg_get_tiles); on success they return 0 or the value asked for.
#pragma once
#include <cstdint>
#include "graphics/bgengine.h"

void qv_bg_off();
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

void qv_sprite_off();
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

int qv_add_bg_layer(layer_painter_t painter, int prio, void *user);
void qv_remove_bg_layer(int index);
