/* The C interface of the system for native code: timing, files, the theme
 * colours, drawing layers and colours of the display. */
#ifndef QV_SYSTEM_H
#define QV_SYSTEM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Timing. */
uint32_t qv_tick(void);  /* milliseconds */
uint32_t qv_utick(void); /* microseconds */
void qv_wait(uint32_t ms);
void qv_process_events(void);
int qv_process_events_check(void);
int qv_process_events_wait(void);
void qv_set_cpu_speed(int speed);

/* Files. qv_file_size is -1 for a missing file. */
int qv_file_exists(const char *path);
int qv_is_directory(const char *path);
int qv_is_file(const char *path);
int qv_file_size(const char *path);
int qv_unzip(const char *path, int verbose);

/* One of the 12 theme colours of the settings. */
uint32_t qv_theme_color(int index);

/* Drawing layers: the painter runs on the render thread once per composed
 * frame and gets the composition's pixels, width, height and pitch in
 * pixels. When qv_remove_bg_layer returns, the painter runs no more. */
typedef void (*qv_layer_painter_t)(uint32_t *pixels, int w, int h, int pitch, void *user);
int qv_add_bg_layer(qv_layer_painter_t painter, int prio, void *user);
void qv_remove_bg_layer(int index);
/* The colour number of an RGB value in the current colour space. */
uint32_t qv_rgb(int r, int g, int b);

#ifdef __cplusplus
}
#endif

#endif
