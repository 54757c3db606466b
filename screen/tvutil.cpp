/*
 * Turns registered TrueType data into character cells in video memory. Data is registered under a
 * name, then selected at a cell size, which makes or reuses a font instance, empties the glyph
 * cache and recomputes the screen and window size in cells. Drawing a character takes its glyph
 * from the cache, rendering it on first use, and maps its coverage through a 256-step colour ramp.
 * Globals hold the cell, screen, window and colour state, so a font must be selected before cell
 * coordinates mean anything. Window edges are kept in pixels, which lets them outlast a change of
 * font.
 */
#include "tvutil.h"
#include <stb/stb_truetype.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include "builtin_fonts.h"
#include "error.h"
#include "graphics/colorspace.h"
#include "graphics/disp_gfx.h"
#include "sdl/sdlgfx.h"

// Registered TrueType data and the font instances made from it. Both lists
// only grow while the system runs; the keyboard overlay reads them on the
// render thread while the interpreter may append, so entries are published
// through an atomic count after they are complete and never move.
struct ttf_font_t {
  // Borrowed from the caller of tv_addFont and never freed here, so it must outlive the
  // registration and the instances made from it.
  const uint8_t *data;
  // A strdup copy owned by this entry. Instances point at the same string.
  char *name;
};

// One registered font at one cell size; the combination of name, w and h occurs once in the list.
// Both data and name are borrowed from the ttf_fonts entry.
struct font_t {
  const uint8_t *data;
  const char *name;
  int32_t w, h;
  stbtt_fontinfo info;
};

static const int max_registered = 256;
static const int max_instances = 4096;
static ttf_font_t ttf_fonts[max_registered];
static std::atomic<int> ttf_count{0};
static font_t *fonts[max_instances];
static std::atomic<int> font_count{0};
// Holds the same pointer as tvfont, but atomically, so that tv_unimap can read it on another
// thread.
static std::atomic<font_t *> current_font{nullptr};

font_t *tvfont;
uint16_t f_width, f_height;
uint16_t g_width, g_height;
uint16_t c_width, c_height;
uint16_t win_x, win_y, win_width, win_height;
uint16_t win_c_width, win_c_height;
uint16_t gcurs_x, gcurs_y;
uint32_t fg_color = 0xFFFFFFFF, bg_color = 0xFF000000, cursor_color;
uint32_t gradient[256];

// Glyph cache indexed by code point, valid only for the current font and cell size. A null bitmap
// means not rendered yet, or nothing to show.
static unimap_t *unimap;

static const struct {
  const unsigned char *data;
  const unsigned int *size;
  const char *name;
  uint8_t w, h;
} builtin_fonts[] = {
  {font_lexis_ttf, &font_lexis_ttf_size, "lexis", 6, 8},
  {font_cpc_ttf, &font_cpc_ttf_size, "cpc", 8, 8},
  {font_voscii_ttf, &font_voscii_ttf_size, "voscii", 8, 8},
  {font_zt_ttf, &font_zt_ttf_size, "zt", 8, 8},
  {font_hp100lx_ttf, &font_hp100lx_ttf_size, "hp100lx", 8, 8},
};

// --- Fonts ----------------------------------------------------------------

static uint32_t be32(const uint8_t *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// A size of 0 means the length is unknown, and the length check is then skipped.
static bool is_font(const uint8_t *d, size_t size) {
  if (size && size < 12)
    return false;
  if (!memcmp(d, "ttcf", 4)) {
    uint32_t version = be32(d + 4);
    // A collection has to hold at least one font; its count is the big-endian word at byte 8.
    return (version == 0x00010000 || version == 0x00020000) && (int32_t)be32(d + 8) > 0;
  }
  return !memcmp(d, "1\0\0\0", 4) || !memcmp(d, "typ1", 4) || !memcmp(d, "OTTO", 4) ||
         !memcmp(d, "\0\1\0\0", 4) || !memcmp(d, "true", 4);
}

// With the size known, the table directory of the first font must lie
// inside the data, and so must every table it names.
static bool tables_inside(const uint8_t *d, size_t size) {
  size_t off = 0;
  if (!memcmp(d, "ttcf", 4)) {
    if (size < 16)
      return false;
    // In a collection, the offset of the first font follows the 12 header bytes, hence the 16
    // bytes required above.
    off = be32(d + 12);
  }
  if (off + 12 > size)
    return false;
  // The table count is a big-endian 16-bit number. Each table has a 16-byte record after the
  // 12-byte header, so 10 tables at offset 0 need 12 + 160 = 172 bytes.
  size_t n = (size_t)d[off + 4] << 8 | d[off + 5];
  if (off + 12 + 16 * n > size)
    return false;
  for (size_t i = 0; i < n; i++) {
    const uint8_t *rec = d + off + 12 + 16 * i;
    // The sum is made in 64 bits because two 32-bit values could wrap: 0xFFFFFFFF + 2 would become
    // 1 and pass the test.
    uint64_t start = be32(rec + 8), len = be32(rec + 12);
    if (start + len > size)
      return false;
  }
  return true;
}

// The name is looked up before the data is examined, so a taken name gives -1 even when the data
// is bad. A full table gives -2 as well, but also sets err.
int tv_addFont(const uint8_t *data, const char *name, size_t size) {
  if (!name)
    return -2;
  if (tv_have_font(name))
    return -1;
  if (!data || !is_font(data, size) || (size && !tables_inside(data, size)))
    return -2;
  int n = ttf_count.load();
  if (n >= max_registered) {
    err = ERR_FONT;
    return -2;
  }
  ttf_fonts[n] = ttf_font_t{data, strdup(name)};
  ttf_count.store(n + 1, std::memory_order_release);
  return 0;
}

static const ttf_font_t *find_registered(const char *name) {
  if (!name)
    return nullptr;
  int n = ttf_count.load(std::memory_order_acquire);
  for (int i = 0; i < n; i++)
    if (!strcmp(ttf_fonts[i].name, name))
      return &ttf_fonts[i];
  return nullptr;
}

bool tv_have_font(const char *name) { return find_registered(name) != nullptr; }

// The first call only allocates the zeroed table; later calls free each bitmap and blank its
// entry. Pointers into old bitmaps are dead afterwards.
static void empty_cache() {
  if (!unimap) {
    unimap = (unimap_t *)calloc(TV_UNIMAP_SIZE, sizeof(unimap_t));
    return;
  }
  for (int i = 0; i < TV_UNIMAP_SIZE; i++) {
    if (unimap[i].bitmap)
      free(unimap[i].bitmap);
    unimap[i] = unimap_t{};
  }
}

// Divisions round down: a 320 pixel screen with 6 pixel cells has 53 columns and 2 pixels left
// over. Both w and h must be nonzero.
static void set_geometry(int w, int h) {
  f_width = w;
  f_height = h;
  c_width = g_width / w;
  c_height = g_height / h;
  win_c_width = win_width / w;
  win_c_height = win_height / h;
}

// The cache is emptied before any check, so a failed call costs the cached glyphs, which are
// rendered again on demand. The selected font and the geometry change only on success.
bool tv_fontInit(const char *name, int w, int h) {
  empty_cache();
  if (w < TV_FONT_MIN || w > TV_FONT_MAX || h < TV_FONT_MIN || h > TV_FONT_MAX) {
    E_VALUE(TV_FONT_MIN, TV_FONT_MAX);
    return false;
  }
  int n = font_count.load();
  font_t *found = nullptr;
  for (int i = 0; i < n && !found && name; i++)
    if (fonts[i]->w == w && fonts[i]->h == h && !strcmp(fonts[i]->name, name))
      found = fonts[i];
  if (!found) {
    const ttf_font_t *reg = find_registered(name);
    if (!reg || n >= max_instances)
      return false;
    font_t *f = new font_t{reg->data, reg->name, w, h, {}};
    int offset = stbtt_GetFontOffsetForIndex(reg->data, 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, reg->data, offset)) {
      delete f;
      return false;
    }
    // The pointer goes in before the count is raised, so a reader that sees the new count also
    // sees a complete instance.
    fonts[n] = f;
    font_count.store(n + 1, std::memory_order_release);
    found = f;
  }
  tvfont = found;
  current_font.store(found, std::memory_order_release);
  set_geometry(w, h);
  return true;
}

void tv_setFontByIndex(int i) {
  if (i < 0 || i >= font_count.load())
    return;
  font_t *f = fonts[i];
  f_width = f->w;
  f_height = f->h;
  // The values come from an existing instance, so the search in tv_fontInit finds it and makes no
  // new one.
  tv_fontInit(f->name, f->w, f->h);
}

bool tv_setFontByName(const char *name, int w, int h) { return tv_fontInit(name, w, h); }

int tv_font_count() { return font_count.load(); }

// Either size pointer may be null. The returned name stays owned by the font list and is valid
// until tv_fonts_reset.
const char *tv_font_info(int i, int *w, int *h) {
  if (i < 0 || i >= font_count.load())
    return nullptr;
  if (w)
    *w = fonts[i]->w;
  if (h)
    *h = fonts[i]->h;
  return fonts[i]->name;
}

int tv_current_font_index() {
  int n = font_count.load();
  for (int i = 0; i < n; i++)
    if (fonts[i] == tvfont)
      return i;
  return -1;
}

const uint8_t *tv_getFontAdr() { return tvfont ? tvfont->data : nullptr; }

// --- Glyphs ---------------------------------------------------------------

static bool render_with(const font_t *f, uint32_t c, int h, unimap_t *e) {
  int glyph = stbtt_FindGlyphIndex(&f->info, (int)c);
  // Index 0 means the font lacks the character. Returning false before *e is touched lets
  // tv_unimap try another font.
  if (!glyph)
    return false;
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
  if (ascent - descent <= 0)
    return false;
  // Scales the span from ascent to descent to the cell height. With ascent 800, descent -200 and h
  // 8, the scale is 0.008.
  float scale = (float)h / (float)(ascent - descent);
  int bw = 0, bh = 0, xoff = 0, yoff = 0;
  uint8_t *bm = stbtt_GetGlyphBitmapSubpixel(&f->info, scale, scale, 0, 0, glyph, &bw, &bh,
                                             &xoff, &yoff);
  e->bitmap = nullptr;
  e->width = e->height = 0;
  e->x_off = xoff;
  // The baseline lies at h + descent * scale from the cell top, and yoff, negative above the
  // baseline, is added to it. In the example above the baseline is 6.4, so a yoff of -6 gives 0.4,
  // cut to row 0.
  e->y_off = (int)((float)h + (float)yoff + (float)descent * scale);
  // The font has the glyph but it has no pixels, as for a space. That counts as found, so no
  // fallback font is tried.
  if (!bm)
    return true;
  // Widths and heights are kept in eight bits; larger bitmaps are cut to
  // 255 x 255, far more than any cell shows.
  int cw = std::min(bw, 255), ch = std::min(bh, 255);
  if (cw > 0 && ch > 0) {
    // Copied row by row because a cut bitmap has shorter rows than the source. The malloc copy
    // lets owners release it with plain free().
    e->bitmap = (uint8_t *)malloc((size_t)cw * ch);
    for (int r = 0; r < ch; r++)
      memcpy(e->bitmap + (size_t)r * cw, bm + (size_t)r * bw, cw);
    e->width = cw;
    e->height = ch;
  }
  stbtt_FreeBitmap(bm, nullptr);
  return true;
}

// Tries the current font first, then the other instances of exactly w x h in order of creation.
// The entry is overwritten without freeing, so it must not own a bitmap on entry; afterwards the
// caller owns the new one. If no font has the character the entry stays blank.
void tv_unimap(uint32_t c, int w, int h, unimap_t *entry) {
  *entry = unimap_t{};
  const font_t *cur = current_font.load(std::memory_order_acquire);
  if (cur && render_with(cur, c, h, entry))
    return;
  int n = font_count.load(std::memory_order_acquire);
  for (int i = 0; i < n; i++)
    if (fonts[i] != cur && fonts[i]->w == w && fonts[i]->h == h && render_with(fonts[i], c, h, entry))
      return;
}

// Only looks the entry up and never renders, so it is blank until tv_write_px has drawn that
// character.
const unimap_t *tv_cached_glyph(uint32_t c) {
  return unimap && c < TV_UNIMAP_SIZE ? &unimap[c] : nullptr;
}

// Draws a w x h cell with its corner at (x, y) into a buffer of buf_w x
// buf_h pixels; parts outside the buffer are cut off.
static void draw_cell(uint32_t *buf, int pitch, int buf_w, int buf_h, int x, int y, int w, int h,
                      const unimap_t *g, const uint32_t *ramp, uint32_t bg) {
  // The row buffer below holds TV_FONT_MAX * 4 = 256 pixels, so wider cells are not drawn.
  if (w < 1 || h < 1 || w > TV_FONT_MAX * 4)
    return;
  uint32_t row[TV_FONT_MAX * 4];
  // Visible columns of the cell. With x = -3 and w = 8 in a wide buffer, x0 is 3 and x1 is 8, so
  // columns 3 to 7 land at buffer columns 0 to 4.
  int x0 = std::max(0, -x), x1 = std::min(w, buf_w - x);
  if (x0 >= x1)
    return;
  bool have = g && g->bitmap && g->width && g->height;
  for (int r = 0; r < h; r++) {
    long long py = (long long)y + r;
    if (py < 0 || py >= buf_h)
      continue;
    // Row inside the bitmap; cell rows above or below the bitmap are filled with the background.
    int br = have ? r - g->y_off : -1;
    if (have && br >= 0 && br < g->height) {
      const uint8_t *bits = g->bitmap + (size_t)br * g->width;
      for (int k = 0; k < w; k++) {
        int bk = k - g->x_off;
        row[k] = bk >= 0 && bk < g->width ? ramp[bits[bk]] : bg;
      }
    } else {
      std::fill_n(row, w, bg);
    }
    memcpy(buf + py * pitch + x + x0, row + x0, (size_t)(x1 - x0) * 4);
  }
}

void tv_write_px(int x, int y, uint32_t c) {
  uint32_t i = c < TV_UNIMAP_SIZE ? c : 0xFFFD;
  unimap_t *e = unimap ? &unimap[i] : nullptr;
  // A space is never rendered and shows as plain background. Characters without a bitmap are
  // looked up again on each draw, since the cache does not tell blank from not yet tried.
  if (e && i != 0x20 && !e->bitmap)
    tv_unimap(i, f_width, f_height, e);
  uint32_t *mem = disp.pixels();
  if (!mem)
    return;
  draw_cell(mem, disp.pitch(), disp.width(), disp.lastLine(), x, y, f_width, f_height, e,
            gradient, bg_color);
  disp.setPixelsChanged();
}

// Renders the glyph afresh and frees it, leaving the shared cache, cell size and colours alone.
// The pitch also serves as the width at which cells are cut off.
void tv_write_px_ex(int x, int y, int w, int h, uint32_t c, uint32_t *buffer, int pitch,
                    const uint32_t *ramp, uint32_t bg, int buf_height) {
  if (w < 1 || h < 1 || !buffer)
    return;
  unimap_t e;
  tv_unimap(c < TV_UNIMAP_SIZE ? c : 0xFFFD, w, h, &e);
  draw_cell(buffer, pitch, pitch, buf_height, x, y, w, h, &e, ramp, bg);
  free(e.bitmap);
}

void tv_write(int x, int y, uint32_t c) {
  tv_write_px(win_x + x * f_width, win_y + y * f_height, c);
}

// The colours are globals, so they are switched for one character and put back. Each switch
// rebuilds the 256-entry ramp, which the shortcut for equal colours avoids.
void tv_write_color(int x, int y, uint32_t c, uint32_t fg, uint32_t bg) {
  if (fg == fg_color && bg == bg_color) {
    tv_write(x, y, c);
    return;
  }
  uint32_t old_fg = fg_color, old_bg = bg_color;
  tv_setcolor(fg, bg);
  tv_write(x, y, c);
  tv_setcolor(old_fg, old_bg);
}

// --- Colours --------------------------------------------------------------

void tv_make_ramp(uint32_t fg, uint32_t bg, uint32_t *ramp) {
  // Red is in the lowest byte, then green, then blue; the top byte is ignored.
  double fr = fg & 0xFF, fgr = (fg >> 8) & 0xFF, fb = (fg >> 16) & 0xFF;
  double br = bg & 0xFF, bgr = (bg >> 8) & 0xFF, bb = (bg >> 16) & 0xFF;
  // Change per step, subtracted from the background below. White on black gives -1 per channel, so
  // step 128 yields 128 and step 255 yields 255.
  double dr = (br - fr) / 255, dg = (bgr - fgr) / 255, db = (bb - fb) / 255;
  for (int i = 0; i < 256; i++)
    ramp[i] = csp.colorFromRgb((int)(br - i * dr) & 0xFF, (int)(bgr - i * dg) & 0xFF,
                               (int)(bb - i * db) & 0xFF);
}

// The ramp matches the text colours from the start, before any COLOR.
[[maybe_unused]] static const bool initial_ramp = (tv_make_ramp(fg_color, bg_color, gradient), true);

// Cached glyphs hold coverage, not colour, so the cache stays valid.
void tv_setcolor(uint32_t fg, uint32_t bg) {
  fg_color = fg;
  bg_color = bg;
  tv_make_ramp(fg, bg, gradient);
}

void tv_flipcolors() { tv_setcolor(bg_color, fg_color); }

// --- Window and screen ----------------------------------------------------

void tv_window_reset() {
  win_x = win_y = 0;
  win_width = g_width;
  win_height = g_height;
  // Before a font is selected the cell size is 0 and the divisions would fail.
  if (f_width && f_height) {
    win_c_width = win_width / f_width;
    win_c_height = win_height / f_height;
  }
}

// The first call registers and selects each built-in font in turn, which leaves the last one
// current and the others as fallbacks for cells of their own size. Later calls keep the fonts and
// only refit the geometry to the screen.
void tv_init(int, int) {
  g_width = disp.width();
  g_height = disp.height();
  tv_window_reset();
  if (font_count.load() > 0) {
    if (f_width && f_height)
      set_geometry(f_width, f_height);
    return;
  }
  for (auto &b : builtin_fonts) {
    tv_addFont(b.data, b.name, *b.size);
    tv_fontInit(b.name, b.w, b.h);
  }
}

void tv_reinit() {
  disp.reset();
  tv_window_reset();
}

void tv_end() {}

// The current pointers are cleared before the instances are deleted, and the instances go before
// the names they point to. The font data itself is left to its owner.
void tv_fonts_reset() {
  empty_cache();
  current_font.store(nullptr, std::memory_order_release);
  tvfont = nullptr;
  for (int i = font_count.exchange(0); i-- > 0;) {
    delete fonts[i];
    fonts[i] = nullptr;
  }
  for (int i = ttf_count.exchange(0); i-- > 0;) {
    free(ttf_fonts[i].name);
    ttf_fonts[i] = ttf_font_t{};
  }
  // Zero marks that no cell size is set; tv_window_reset, tv_window_get and tv_init test for it.
  f_width = f_height = 0;
}

int tv_get_cwidth() { return c_width; }
int tv_get_cheight() { return c_height; }
int tv_get_win_cwidth() { return win_c_width; }
int tv_get_win_cheight() { return win_c_height; }
int tv_get_gwidth() { return g_width; }
int tv_get_gheight() { return g_height; }
int tv_max_cwidth() { return g_width / TV_FONT_MIN; }
int tv_max_cheight() { return g_height / TV_FONT_MIN; }

// Takes cells and stores pixels, without clamping to the screen. A 40 x 20 window in 8 x 8 cells
// is 320 x 160 pixels, and becomes 20 x 10 after a switch to 16 x 16.
void tv_window_set(int x, int y, int w, int h) {
  win_x = x * f_width;
  win_y = y * f_height;
  win_width = w * f_width;
  win_height = h * f_height;
  win_c_width = w;
  win_c_height = h;
}

void tv_window_get(int *x, int *y, int *w, int *h) {
  if (!f_width || !f_height) {
    *x = *y = *w = *h = 0;
    return;
  }
  *x = win_x / f_width;
  *y = win_y / f_height;
  *w = win_width / f_width;
  *h = win_height / f_height;
}

void tv_drawCurs(int x, int y) {
  int px = win_x + x * f_width, py = win_y + y * f_height;
  disp.fillRect(px, py, px + f_width, py + f_height, cursor_color);
}

void tv_cls() {
  // A window at the origin that falls short of the screen by less than one cell counts as the
  // whole screen, so the leftover strip is cleared too. With 6 pixel cells on 320 pixels, 318 + 6
  // > 320 holds.
  if (win_x == 0 && win_y == 0 && win_width + f_width > g_width &&
      win_height + f_height > g_height) {
    disp.fillRect(0, 0, g_width, g_height, bg_color);
    return;
  }
  for (int i = 1; i <= win_c_height; i++)
    disp.fillRect(win_x, win_y + (i - 1) * f_height, win_x + win_width, win_y + i * f_height,
                  bg_color);
}

// Clears from column from to the window's right edge in pixels, including any remainder narrower
// than a cell.
void tv_clerLine(int l, int from) {
  disp.fillRect(win_x + from * f_width, win_y + l * f_height, win_x + win_width,
                win_y + (l + 1) * f_height, bg_color);
}

void tv_scroll_up() {
  disp.blitRect(win_x, win_y + f_height, win_x, win_y, win_width, (win_c_height - 1) * f_height);
  tv_clerLine(win_c_height - 1, 0);
}

void tv_scroll_down() {
  disp.blitRect(win_x, win_y, win_x, win_y + f_height, win_width, (win_c_height - 1) * f_height);
  tv_clerLine(0, 0);
}

void tv_insLine(int l) {
  if (l < 0 || l >= win_c_height)
    return;
  // The last row has nothing below it to move. With 25 rows and l = 10, the 14 rows 10 to 23 move
  // to 11 to 24, and the old row 24 is lost.
  if (l < win_c_height - 1)
    disp.blitRect(win_x, win_y + l * f_height, win_x, win_y + (l + 1) * f_height, win_width,
                  (win_c_height - 1 - l) * f_height);
  tv_clerLine(l, 0);
}

// --- Pixels ---------------------------------------------------------------

void tv_pset(int x, int y, uint32_t color) { Graphics::setPixelSafe(x, y, color); }
void tv_line(int x1, int y1, int x2, int y2, uint32_t color) {
  Graphics::drawLine(x1, y1, x2, y2, color);
}
void tv_circle(int x, int y, int r, uint32_t color, uint32_t fill) {
  Graphics::drawCircle(x, y, r, color, fill);
}
void tv_rect(int x, int y, int w, int h, uint32_t color, uint32_t fill) {
  Graphics::drawRect(x, y, w, h, color, fill);
}

void tv_set_gcursor(int x, int y) {
  gcurs_x = x;
  gcurs_y = y;
}

// The cursor advances even when the character is not drawn, and it does not wrap to a new line.
void tv_write(uint32_t c) {
  if ((int)gcurs_x < (int)g_width - (int)f_width && gcurs_y + f_height <= 2 * g_height)
    tv_write_px(gcurs_x, gcurs_y, c);
  gcurs_x += f_width;
}

// Scrolls by one pixel: 0 up, 1 down, 2 left, 3 right. Other directions do nothing.
void tv_gscroll(int x, int y, int w, int h, int direction) {
  // One overlap-safe copy of the whole rectangle, then the freed row or
  // column in pixel value 0.
  switch (direction) {
  case 0:
    disp.blitRect(x, y + 1, x, y, w, h - 1);
    Graphics::drawLine(x, y + h - 1, x + w - 1, y + h - 1, 0);
    break;
  case 1:
    disp.blitRect(x, y, x, y + 1, w, h - 1);
    Graphics::drawLine(x, y, x + w - 1, y, 0);
    break;
  case 2:
    disp.blitRect(x + 1, y, x, y, w - 1, h);
    Graphics::drawLine(x + w - 1, y, x + w - 1, y + h - 1, 0);
    break;
  case 3:
    disp.blitRect(x, y, x + 1, y, w - 1, h);
    Graphics::drawLine(x, y, x, y + h - 1, 0);
    break;
  default:
    break;
  }
}
