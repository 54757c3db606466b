/*
 * Checks the operands of background and sprite calls and hands the work to disp, which holds the
 * layer and sprite records. An index must pass a range check before bg or spr turns it into a
 * record, since those two check nothing. Some settings are written straight into the record and
 * then announced with setBgModified; others go through methods of disp.
 */
#include "qv_bg.h"
#include <climits>
#include <cstdio>
#include "error.h"
#include "sdl/sdlgfx.h"
#include "system/file_replace.h"

namespace {
// True means the number is refused and the range error already raised. Callers put this first in
// an || chain, so the later tests do not run and one failure raises one error.
bool bad_bg(int n) {
  if (n >= 0 && n < MAX_BG)
    return false;
  E_VALUE(0, MAX_BG - 1);
  return true;
}
bool bad_sprite(int s) {
  if (s >= 0 && s < MAX_SPRITES)
    return false;
  E_VALUE(0, MAX_SPRITES - 1);
  return true;
}
// Checks lo <= v <= hi, raising the range error when it fails.
bool out_of(long long v, long long lo, long long hi) {
  // With long long operands an int and an int cast to unsigned both arrive unchanged: -1 cast to
  // unsigned is 4294967295 and fails the upper limit.
  if (v >= lo && v <= hi)
    return false;
  E_VALUE((int)lo, (int)hi);
  return true;
}
BGEngine::bg_t &bg(int n) { return disp.m_bg[n]; }
BGEngine::sprite_t &spr(int s) { return disp.m_sprite[s]; }
}  // namespace

// --- Backgrounds ----------------------------------------------------------

void qv_bg_off() { disp.resetBgs(); }

int qv_bg_set_size(int n, int w, int h) {
  if (bad_bg(n) || out_of(w, 0, 255) || out_of(h, 0, 255))
    return -1;
  if (disp.setBgSize(n, w, h)) {
    err = ERR_OOM;
    return -1;
  }
  return 0;
}

int qv_bg_set_pattern(int n, int x, int y, int pw) {
  // A pattern may lie anywhere in video memory, so y goes up to lastLine, not just to the screen
  // height that bounds a window.
  if (bad_bg(n) || out_of((unsigned)x, 0, disp.width()) || out_of(y, 0, disp.lastLine()) ||
      out_of((unsigned)pw, 0, disp.width()))
    return -1;
  bg(n).pat_x = x;
  bg(n).pat_y = y;
  bg(n).pat_w = pw;
  disp.setBgModified();
  return 0;
}

int qv_bg_set_tile_size(int n, int tw, int th) {
  if (bad_bg(n) || out_of(tw, 8, 255) || out_of(th, 8, 255))
    return -1;
  bg(n).tile_w = tw;
  bg(n).tile_h = th;
  disp.setBgModified();
  return 0;
}

int qv_bg_set_window(int n, int x, int y, int w, int h) {
  // x and y are tested first because the limits of w and h depend on them: on a screen 320 wide, x
  // = 300 leaves 9 to 20 for w, and x above 311 leaves no width that passes.
  if (bad_bg(n) || out_of((unsigned)x, 0, disp.width() - 1) ||
      out_of((unsigned)y, 0, disp.height() - 1) || out_of(w, 9, disp.width() - x) ||
      out_of(h, 0, disp.height() - y))
    return -1;
  disp.setBgWin(n, x, y, w, h);
  return 0;
}

int qv_bg_enable(int n) {
  if (bad_bg(n))
    return -1;
  disp.enableBg(n);
  return 0;
}

int qv_bg_disable(int n) {
  if (bad_bg(n))
    return -1;
  disp.disableBg(n);
  return 0;
}

int qv_bg_set_priority(int n, int p) {
  if (n < 0 || n >= MAX_BG || p < 0 || p >= MAX_BG) {
    E_VALUE(0, MAX_BG - 1);
    return -1;
  }
  bg(n).prio = p;
  disp.setBgModified();
  return 0;
}

int qv_bg_load(int n, const char *path) {
  if (bad_bg(n))
    return -1;
  FILE *f = fopen(path, "rb");
  if (!f) {
    err = ERR_FILE_OPEN;
    return -1;
  }
  uint8_t head[4];
  // The file starts with four bytes, map width and height in tiles, then tile width and height,
  // followed by one byte per map cell. A zero among the four is a format error, like a short
  // header.
  if (fread(head, 1, 4, f) != 4 || !head[0] || !head[1] || !head[2] || !head[3]) {
    err = ERR_FORMAT;
  } else {
    bg(n).tile_w = head[2];
    bg(n).tile_h = head[3];
    disp.setBgModified();
    // The map is sized before it is read, as tiles needs room for head[0] * head[1] bytes: 768 for
    // a 32 x 24 map.
    if (disp.setBgSize(n, head[0], head[1]))
      err = ERR_OOM;
    else if (fread(bg(n).tiles, 1, (size_t)head[0] * head[1], f) != (size_t)head[0] * head[1])
      err = ERR_FILE_READ;
  }
  fclose(f);
  return err ? -1 : 0;
}

int qv_bg_save(int n, const char *path) {
  if (bad_bg(n))
    return -1;
  file_replace out;
  if (out.open(path)) {
    err = ERR_FILE_OPEN;
    return -1;
  }
  FILE *f = out.stream();
  const BGEngine::bg_t &b = bg(n);
  uint8_t head[4] = {(uint8_t)b.w, (uint8_t)b.h, (uint8_t)b.tile_w, (uint8_t)b.tile_h};
  // The count comes from the header bytes, not from b, so that the data written agrees with the
  // header qv_bg_load will read.
  size_t cells = (size_t)head[0] * head[1];
  bool ok = fwrite(head, 1, 4, f) == 4;
  // A layer without a map is saved as a map of code 0 of its last size.
  if (b.tiles && b.w == head[0] && b.h == head[1]) {
    ok = ok && fwrite(b.tiles, 1, cells, f) == cells;
  } else {
    for (size_t i = 0; ok && i < cells; i++)
      ok = fputc(0, f) != EOF;
  }
  // The close comes after a failed write too and is told through ok how the writes went; its own
  // failure also counts as a write error.
  if (out.close(ok) != 0)
    ok = false;
  if (!ok) {
    err = ERR_FILE_WRITE;
    return -1;
  }
  return 0;
}

// Negative positions are brought into the map's range; positions of 0 and
// more are kept as they are, since the drawing repeats the map anyway.
static int normalise_scroll(int v, int period) {
  if (v >= 0)
    return v;
  // A layer without a map has period 0, which must not reach the % below.
  if (period <= 0)
    return 0;
  // The remainder keeps the sign of v: -5 with period 256 gives -5 and becomes 251, while -256
  // gives 0 and stays 0.
  int r = v % period;
  return r < 0 ? r + period : r;
}

int qv_bg_move(int n, int x, int y) {
  if (bad_bg(n))
    return -1;
  BGEngine::bg_t &b = bg(n);
  // The period is the map's size in pixels: 32 tiles of 8 repeat after 256.
  x = normalise_scroll(x, b.w * b.tile_w);
  y = normalise_scroll(y, b.h * b.tile_h);
  if (b.scroll_x != x || b.scroll_y != y) {
    b.scroll_x = x;
    b.scroll_y = y;
    disp.setBgModified();
  }
  return 0;
}

uint8_t *qv_bg_get_tiles(int n) {
  if (bad_bg(n))
    return nullptr;
  // This is the layer's own map, not a copy: writing through it does not call setBgModified. It
  // can be null, a case qv_bg_save allows for.
  return bg(n).tiles;
}

int qv_bg_map_tile(int n, int from, int to) {
  if (bad_bg(n) || out_of(from, 0, 255) || out_of(to, 0, 255))
    return -1;
  disp.mapBgTile(n, from, to);
  return 0;
}

int qv_bg_set_tiles(int n, int x, int y, const uint8_t *data, int len) {
  if (bad_bg(n) || out_of(x, 0, INT_MAX) || out_of(y, 0, INT_MAX))
    return -1;
  if (!data)
    return -1;
  disp.setBgTiles(n, x, y, data, len);
  return 0;
}

int qv_bg_set_tile(int n, int x, int y, int code) {
  if (bad_bg(n) || out_of(x, 0, INT_MAX) || out_of(y, 0, INT_MAX) || out_of(code, 0, 255))
    return -1;
  disp.setBgTile(n, x, y, code);
  return 0;
}

int qv_bg_x(int n) { return bad_bg(n) ? -1 : bg(n).scroll_x; }
int qv_bg_y(int n) { return bad_bg(n) ? -1 : bg(n).scroll_y; }
int qv_bg_win_x(int n) { return bad_bg(n) ? -1 : bg(n).win_x; }
int qv_bg_win_y(int n) { return bad_bg(n) ? -1 : bg(n).win_y; }
int qv_bg_win_width(int n) { return bad_bg(n) ? -1 : bg(n).win_w; }
int qv_bg_win_height(int n) { return bad_bg(n) ? -1 : bg(n).win_h; }
int qv_bg_enabled(int n) { return bad_bg(n) ? -1 : bg(n).enabled ? 1 : 0; }

int qv_frameskip(int n) {
  if (out_of(n, 0, 60))
    return -1;
  disp.setFrameskip(n);
  return 0;
}

// --- Sprites --------------------------------------------------------------

void qv_sprite_off() { disp.resetSprites(); }

int qv_sprite_set_pattern(int s, int x, int y) {
  if (bad_sprite(s) || out_of((unsigned)x, 0, disp.width()) || out_of(y, 0, disp.lastLine()))
    return -1;
  disp.setSpritePattern(s, x, y);
  return 0;
}

int qv_sprite_set_size(int s, int w, int h) {
  if (bad_sprite(s) || out_of(w, 1, MAX_SPRITE_W) || out_of(h, 1, MAX_SPRITE_H))
    return -1;
  disp.resizeSprite(s, w, h);
  return 0;
}

int qv_sprite_enable(int s) {
  if (bad_sprite(s))
    return -1;
  disp.enableSprite(s);
  return 0;
}

int qv_sprite_disable(int s) {
  if (bad_sprite(s))
    return -1;
  disp.disableSprite(s);
  return 0;
}

int qv_sprite_set_key(int s, uint32_t colour) {
  if (bad_sprite(s))
    return -1;
  disp.setSpriteKey(s, colour);
  return 0;
}

int qv_sprite_set_priority(int s, int p) {
  if (bad_sprite(s) || out_of(p, 0, MAX_BG - 1))
    return -1;
  spr(s).prio = p;
  disp.setBgModified();
  return 0;
}

int qv_sprite_set_frame(int s, int fx, int fy, int flip_x, int flip_y) {
  if (bad_sprite(s) || out_of(fx, 0, 255) || out_of(fy, 0, 255))
    return -1;
  disp.setSpriteFrame(s, fx, fy, flip_x != 0, flip_y != 0);
  return 0;
}

int qv_sprite_set_opacity(int s, int opaque) {
  if (bad_sprite(s))
    return -1;
  spr(s).opaque = opaque != 0;
  return 0;
}

// Changes that need a new picture; they force a composition only while
// the sprite is shown.
static void changed_picture(int s) {
  // Hidden sprites are marked too, so the change is on record when the sprite is shown later.
  disp.markDirty(spr(s));
  if (spr(s).enabled)
    disp.setBgModified();
}

int qv_sprite_set_angle(int s, double degrees) {
  if (bad_sprite(s))
    return -1;
  spr(s).angle = degrees;
  changed_picture(s);
  return 0;
}

int qv_sprite_set_scale_x(int s, double f) {
  if (bad_sprite(s))
    return -1;
  spr(s).scale_x = f;
  changed_picture(s);
  return 0;
}

int qv_sprite_set_scale_y(int s, double f) {
  if (bad_sprite(s))
    return -1;
  spr(s).scale_y = f;
  changed_picture(s);
  return 0;
}

int qv_sprite_set_alpha(int s, int a) {
  if (bad_sprite(s))
    return -1;
  spr(s).alpha = (uint8_t)a;
  changed_picture(s);
  return 0;
}

// No setting changes here; the sprite is marked just as it would be for a new angle.
int qv_sprite_reload(int s) {
  if (bad_sprite(s))
    return -1;
  changed_picture(s);
  return 0;
}

int qv_sprite_move(int s, int x, int y) {
  if (bad_sprite(s))
    return -1;
  disp.moveSprite(s, x, y);
  return 0;
}

int qv_sprite_tile_collision(int s, int n, int code) {
  if (bad_sprite(s) || bad_bg(n) || out_of(code, 0, 255))
    return -1;
  return disp.spriteTileCollision(s, n, (uint8_t)code);
}

int qv_sprite_collision(int a, int b) {
  if (bad_sprite(a) || bad_sprite(b))
    return -1;
  return disp.spriteCollision(a, b);
}

int qv_sprite_enabled(int s) { return bad_sprite(s) ? -1 : spr(s).enabled ? 1 : 0; }
int qv_sprite_x(int s) { return bad_sprite(s) ? -1 : spr(s).pos_x; }
int qv_sprite_y(int s) { return bad_sprite(s) ? -1 : spr(s).pos_y; }

// The rendered picture's size when there is one, else the frame's; the
// picture is read under the sprite mutex, as the render thread replaces it.
static int picture_size(int s, bool height) {
  if (bad_sprite(s))
    return -1;
  // The index check comes before the lock, so its early return leaves nothing locked.
  disp.lockSprites();
  const BGEngine::sprite_t &sp = spr(s);
  // The size is copied while the lock is held, so surf is not touched after the unlock. A frame 16
  // wide with a picture rendered at twice the size gives 32, and 16 while there is no picture.
  int v = sp.surf ? (height ? sp.surf->h : sp.surf->w) : (height ? sp.h : sp.w);
  disp.unlockSprites();
  return v;
}

int qv_sprite_w(int s) { return picture_size(s, false); }
int qv_sprite_h(int s) { return picture_size(s, true); }
int qv_sprite_frame_x(int s) { return bad_sprite(s) ? -1 : spr(s).frame_x; }
int qv_sprite_frame_y(int s) { return bad_sprite(s) ? -1 : spr(s).frame_y; }
int qv_sprite_flip_x(int s) { return bad_sprite(s) ? -1 : spr(s).flip_x; }
int qv_sprite_flip_y(int s) { return bad_sprite(s) ? -1 : spr(s).flip_y; }
int qv_sprite_opaque(int s) { return bad_sprite(s) ? -1 : spr(s).opaque; }
