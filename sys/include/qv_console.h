/* The text console for native code: cursor, text window, cells,
 * scrolling, keys, output, filters and fonts. Coordinates are cells of the
 * current text window unless said otherwise. */
#ifndef QV_CONSOLE_H
#define QV_CONSOLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A filter sees each code point c of the output or the input. */
typedef int (*qv_filter_t)(int c, void *user);

/* Cursor to (x, y), each clamped into the window. */
void qv_locate(int x, int y);
/* Text window in cells of the screen; 0, or -1 with error 22. */
int qv_window(int x, int y, int w, int h);
void qv_window_off(void);
int qv_pos_x(void);
int qv_pos_y(void);
int qv_csize_width(void);
int qv_csize_height(void);
/* Code point of a window cell; 0 outside the window. */
int qv_char_get(int x, int y);
/* Draws c in the current colours and stores it; error 22 outside the
 * window. */
void qv_char_set(int x, int y, int c);
/* Scrolls the cells x1..x2, y1..y2 by one cell: 0 up, 1 down, 2 right,
 * 3 left, other directions up. 0, or -1 with error 22. */
int qv_cscroll(int x1, int y1, int x2, int y2, int d);
void qv_cls(void);
void qv_clrtoeol(void);
void qv_show_cursor(int on);
void qv_enable_scrolling(int on);
void qv_enable_escape_codes(int on);
void qv_putch(int c);
void qv_puts(const char *text);
/* One key code, waiting for it; the next byte of the input file while
 * input is redirected (-1 at its end). */
int qv_getch(void);
int qv_kbhit(void);
uint32_t qv_last_key_event(void);
void qv_add_output_filter(qv_filter_t fn, void *user);
void qv_add_input_filter(qv_filter_t fn, void *user);

int qv_font_count(void);
/* Name and cell size of font instance i (0..qv_font_count() - 1); w and h
 * may be null. */
const char *qv_font_info(int i, int *w, int *h);
/* Selects (or creates) font name at w x h: the font index, or -1 with
 * error 66 for a name that is not registered. */
int qv_font_by_name(const char *name, int w, int h);
/* Selects font instance i; 0, or -1 with error 22 for an index out of
 * range. */
int qv_font(int i);
/* Reads a TrueType file and registers it under its file name without
 * directory and extension; 0, or -1 with the error set. */
int qv_load_font(const char *path);
/* Runs the screen editor for one line: the line without trailing blanks,
 * which the caller frees, or null when the entered line is empty. */
char *qv_screened_get_line(void);
int qv_term_getch(void);
void qv_term_putch(int byte);

#ifdef __cplusplus
}
#endif

#endif
