// The text video layer: TrueType fonts, the current font and cell size, the
// text window, a glyph cache and the text colours; it draws character
// cells, the cursor block, cleared rows and scrolled windows into video
// memory on the interpreter thread.
#pragma once
#include <cstddef>
#include <cstdint>

// Cell sizes that a font may be selected at. The text screen sizes its
// buffer for the smallest one, so that any FONT fits in it.
#define TV_FONT_MIN 4
#define TV_FONT_MAX 64
// Code points with a place in the glyph cache; others are drawn as U+FFFD.
#define TV_UNIMAP_SIZE 0x30000

struct font_t;

// One rendered glyph: a coverage bitmap (0 none .. 255 full) placed at an
// offset inside the cell.
struct unimap_t {
  uint8_t *bitmap;
  uint8_t width, height;
  int32_t x_off, y_off;
};

extern font_t *tvfont;
extern uint16_t f_width, f_height;
extern uint16_t g_width, g_height;
extern uint16_t c_width, c_height;
extern uint16_t win_x, win_y, win_width, win_height;
extern uint16_t win_c_width, win_c_height;
extern uint16_t gcurs_x, gcurs_y;
extern uint32_t fg_color, bg_color, cursor_color;
extern uint32_t gradient[256];

void tv_init(int ignored1 = 0, int ignored2 = 0);
void tv_reinit();
void tv_end();
// Forgets every registered font, every instance and the glyph cache, so
// that the next tv_init() starts as the first one did. Nothing may draw
// text meanwhile, on any thread; for a fresh text layer within one process.
void tv_fonts_reset();

// Registers TrueType data under a name: 0, -1 for a name already taken,
// -2 for data that is no font. The data is not copied. With its size given,
// a font whose tables lie outside the data is refused as well.
int tv_addFont(const uint8_t *data, const char *name, size_t size = 0);
bool tv_have_font(const char *name);
bool tv_fontInit(const char *name, int w, int h);
void tv_setFontByIndex(int i);
bool tv_setFontByName(const char *name, int w, int h);
int tv_font_count();
const char *tv_font_info(int i, int *w, int *h);
int tv_current_font_index();
const uint8_t *tv_getFontAdr();

int tv_get_cwidth();
int tv_get_cheight();
int tv_get_win_cwidth();
int tv_get_win_cheight();
int tv_get_gwidth();
int tv_get_gheight();
// Cells of the whole screen at the smallest selectable cell size.
int tv_max_cwidth();
int tv_max_cheight();

void tv_window_set(int x, int y, int w, int h);
void tv_window_get(int *x, int *y, int *w, int *h);
void tv_window_reset();

void tv_write(int x, int y, uint32_t c);
void tv_write_color(int x, int y, uint32_t c, uint32_t fg, uint32_t bg);
void tv_write_px(int x, int y, uint32_t c);
// Draws one w x h cell into a caller's buffer (pitch in pixels) with the
// caller's colour ramp and background; safe on the render thread. Rows at
// or below buf_height are not touched.
void tv_write_px_ex(int x, int y, int w, int h, uint32_t c, uint32_t *buffer, int pitch,
                    const uint32_t *ramp, uint32_t bg, int buf_height);

void tv_setcolor(uint32_t fg, uint32_t bg);
// The ramp from bg (entry 0) to fg (entry 255) that tv_setcolor builds.
void tv_make_ramp(uint32_t fg, uint32_t bg, uint32_t *ramp);
void tv_flipcolors();
void tv_drawCurs(int x, int y);
void tv_cls();
void tv_clerLine(int l, int from);
void tv_scroll_up();
void tv_scroll_down();
void tv_insLine(int l);

void tv_pset(int x, int y, uint32_t color);
void tv_line(int x1, int y1, int x2, int y2, uint32_t color);
void tv_circle(int x, int y, int r, uint32_t color, uint32_t fill);
void tv_rect(int x, int y, int w, int h, uint32_t color, uint32_t fill);
void tv_set_gcursor(int x, int y);
void tv_write(uint32_t c);
void tv_gscroll(int x, int y, int w, int h, int direction);

// Renders the glyph of c for a w x h cell into *entry (bitmap or none).
void tv_unimap(uint32_t c, int w, int h, unimap_t *entry);
// The cache entry of code point c, or null before the first font selection.
const unimap_t *tv_cached_glyph(uint32_t c);
