// Drawing of background layers and sprites into the composition surface,
// on the render thread, and the sprite-to-sprite collision test.
#include "sdlgfx.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "alpha-lib/overlay_alpha.h"
#include "graphics/rotozoom.h"

namespace {
// A rectangle in 64 bits, so that scroll positions and sprite positions
// near the integer limits cannot wrap while it is clipped.
struct Box {
  int64_t x, y, w, h;
};

// Cuts the box to the clip box; moves (sx, sy), the matching corner of
// the source, by what was cut at the left and top.
bool clip(Box &b, const Box &c, int64_t &sx, int64_t &sy) {
  int64_t l = std::max(b.x, c.x), t = std::max(b.y, c.y);
  int64_t r = std::min(b.x + b.w, c.x + c.w), bot = std::min(b.y + b.h, c.y + c.h);
  if (r <= l || bot <= t)
    return false;
  sx += l - b.x;
  sy += t - b.y;
  b = Box{l, t, r - l, bot - t};
  return true;
}
}  // namespace

// Division and remainder rounding toward minus infinity, so that map
// positions left of or above the map's origin find the repeated cells.
static inline int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return q - ((a % b != 0) && ((a < 0) != (b < 0)));
}
static inline int64_t wrap(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// The layer is gathered one screen row at a time from its tiles' pattern
// rows into a line buffer, which is blended over the composition in one
// call: the same pixels as tile by tile, without a blend call for each
// small piece of a tile.
void SDLGFX::drawBg(bg_t *bg) {
  if (!bg->tiles || bg->w <= 0 || bg->h <= 0 || bg->tile_w <= 0 || bg->tile_h <= 0 ||
      !m_surface || !m_composite)
    return;
  const int64_t tw = bg->tile_w, th = bg->tile_h, sx = bg->scroll_x, sy = bg->scroll_y;
  // A pattern width of 0 would leave no column to take tiles from; such a
  // pattern is one tile wide.
  const int pw = std::max(bg->pat_w, 1);
  const Box window{bg->win_x, bg->win_y, bg->win_w, bg->win_h};
  Box win = window;
  int64_t unused_x = 0, unused_y = 0;
  if (!clip(win, Box{0, 0, m_width, m_height}, unused_x, unused_y))
    return;
  const uint32_t *mem = pixels();
  uint32_t *comp = (uint32_t *)m_composite->pixels;
  const int64_t mem_pitch = pitch(), comp_pitch = m_composite->pitch / 4;
  const int64_t mem_w = m_width, mem_h = m_last_line;
  static thread_local std::vector<uint32_t> line;
  line.resize((size_t)win.w);
  // Where each tile code's pattern cell starts in video memory.
  int64_t cell_x[256], cell_y[256];
  for (int c = 0; c < 256; c++) {
    cell_x[c] = bg->pat_x + (int64_t)(c % pw) * tw;
    cell_y[c] = bg->pat_y + (int64_t)(c / pw) * th;
  }
  // The map column and the pixel within its tile at the window's left edge;
  // from there the walk along a row needs no division.
  const int64_t mx0 = sx + (win.x - window.x), tx0 = floor_div(mx0, tw);
  const int64_t col0 = mx0 - tx0 * tw, map_x0 = wrap(tx0, bg->w);

  for (int64_t yy = win.y; yy < win.y + win.h; yy++) {
    int64_t my = sy + (yy - window.y), ty = floor_div(my, th), row = my - ty * th;
    const uint8_t *map_row = bg->tiles + (size_t)wrap(ty, bg->h) * bg->w;
    uint32_t *out = line.data();
    int64_t col = col0, map_x = map_x0;
    for (int64_t left = win.w; left > 0;) {
      int64_t n = std::min(tw - col, left);
      uint8_t c = map_row[map_x];
      int64_t px = cell_x[c] + col, py = cell_y[c] + row;
      if (px >= 0 && px + n <= mem_w && py >= 0 && py < mem_h) {
        memcpy(out, mem + py * mem_pitch + px, (size_t)n * 4);
      } else if (py < 0 || py >= mem_h || px + n <= 0 || px >= mem_w) {
        // Pattern pixels outside video memory are transparent.
        std::fill_n(out, n, 0u);
      } else {
        int64_t l = std::max<int64_t>(px, 0), r = std::min(px + n, mem_w);
        std::fill_n(out, l - px, 0u);
        memcpy(out + (l - px), mem + py * mem_pitch + l, (size_t)(r - l) * 4);
        std::fill_n(out + (r - px), px + n - r, 0u);
      }
      out += n;
      left -= n;
      col = 0;
      if (++map_x == bg->w)
        map_x = 0;
    }
    uint32_t *dst = comp + yy * comp_pitch + win.x;
    overlay_alpha_stride_div255_round_approx(dst, line.data(), dst, (int)comp_pitch, 1,
                                             (int)win.w, (int)win.w);
  }
}

// A fresh w x h bitmap of the sprite's current frame, with its colour key
// and alpha applied. Pixels of the frame outside video memory are
// transparent.
static rz_surface_t *frame_bitmap(const BGEngine::sprite_t *s, const uint32_t *mem, int pitch,
                                  int width, int total) {
  rz_surface_t *bm = rz_new(s->w, s->h);
  if (!bm)
    return nullptr;
  int64_t ox = s->pat_x + (int64_t)s->frame_x * s->w, oy = s->pat_y + (int64_t)s->frame_y * s->h;
  for (int y = 0; y < s->h; y++) {
    int64_t my = oy + y;
    if (my < 0 || my >= total)
      continue;
    uint32_t *out = bm->pixels + (size_t)y * s->w;
    for (int x = 0; x < s->w; x++) {
      int64_t mx = ox + x;
      if (mx < 0 || mx >= width)
        continue;
      uint32_t p = mem[my * pitch + mx];
      if (s->key && (p & 0xFFFFFF) == (s->key & 0xFFFFFF))
        out[x] = p & 0xFFFFFF;
      else
        out[x] = (p & 0xFFFFFF) | (((p >> 24) * s->alpha / 255) << 24);
    }
  }
  return bm;
}

void SDLGFX::drawSprite(sprite_t *s) {
  if (!m_surface || !m_composite)
    return;
  lockSprites();
  if ((int64_t)s->pos_x + s->w < 0 || s->pos_x >= m_width || (int64_t)s->pos_y + s->h < 0 ||
      s->pos_y >= m_height) {
    unlockSprites();
    return;
  }
  if (s->dirty || !s->surf) {
    rz_free(s->surf);
    s->surf = nullptr;
    rz_surface_t *bm = frame_bitmap(s, pixels(), pitch(), m_width, m_last_line);
    s->surf = rotozoomSurfaceXY(bm, s->angle, s->flip_x ? -s->scale_x : s->scale_x,
                                s->flip_y ? -s->scale_y : s->scale_y, 0);
    s->dirty = 0;
    rz_free(bm);
  }
  if (rz_surface_t *pic = s->surf) {
    Box d{s->pos_x, s->pos_y, pic->w, pic->h};
    int64_t px = 0, py = 0;
    if (clip(d, Box{0, 0, m_width, m_height}, px, py)) {
      uint32_t *comp = (uint32_t *)m_composite->pixels;
      int comp_pitch = m_composite->pitch / 4;
      uint32_t *out = comp + d.y * comp_pitch + d.x;
      overlay_alpha_stride_div255_round_approx(out, pic->pixels + py * pic->w + px, out,
                                               comp_pitch, (int)d.h, (int)d.w, pic->w);
    }
  }
  unlockSprites();
}

uint8_t SDLGFX::spriteCollision(uint8_t a, uint8_t b) {
  if (a >= MAX_SPRITES || b >= MAX_SPRITES)
    return 0;
  lockSprites();
  const sprite_t &sa = m_sprite[a], &sb = m_sprite[b];
  uint8_t result = 0;
  if (sa.surf && sb.surf) {
    int64_t ax = sa.pos_x, ay = sa.pos_y, aw = sa.surf->w, ah = sa.surf->h;
    int64_t bx = sb.pos_x, by = sb.pos_y, bw = sb.surf->w, bh = sb.surf->h;
    if (!(bx > ax + aw || ax > bx + bw || by > ay + ah || ay > by + bh)) {
      uint8_t horiz = bx < ax ? 0x01 : ax + aw < bx + bw ? 0x04 : 0;
      uint8_t vert = by < ay ? 0x08 : ay + ah < by + bh ? 0x02 : 0;
      int64_t l = std::max(ax, bx), r = std::min(ax + aw, bx + bw);
      int64_t t = std::max(ay, by), bot = std::min(ay + ah, by + bh);
      for (int64_t y = t; y < bot && !result; y++) {
        const uint32_t *ra = sa.surf->pixels + (y - ay) * aw;
        const uint32_t *rb = sb.surf->pixels + (y - by) * bw;
        for (int64_t x = l; x < r; x++)
          if ((ra[x - ax] & rb[x - bx]) & 0x80000000u) {
            result = 0x40 | horiz | vert;
            break;
          }
      }
    }
  }
  unlockSprites();
  return result;
}
