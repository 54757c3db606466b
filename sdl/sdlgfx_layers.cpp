// Composition of video memory, background layers, drawing layers and
// sprites into the composition surface, on the render thread and its
// workers, and the sprite-to-sprite collision test.
#include "sdlgfx.h"
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>
#include "alpha-lib/overlay_alpha.h"
#include "graphics/rotozoom.h"
#include "worker_pool.h"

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

namespace {
// Rows of the composition that one task composes through every layer while
// they stay in the cache.
const int band_rows = 16;

// A background layer as drawn this frame: its window cut to the screen and
// where each tile code's pattern cell starts in video memory.
struct BgDraw {
  const BGEngine::bg_t *bg;
  Box window, win;
  int64_t tw, th, sy, col0, map_x0;
  int64_t cell_x[256], cell_y[256];
  // Offset of each cell in video memory, for cells that lie wholly inside.
  int64_t base[256];
  bool inside[256];
};

struct SpriteDraw {
  const rz_surface_t *pic;
  int64_t x, y;
};

// One step of the frame in drawing order; a drawing layer's painter sees
// the whole composition, so the bands stop at it.
struct Op {
  enum Kind : uint8_t { BG, PAINTER, SPRITE } kind;
  int index;  // into bgs, sprites or the drawing-layer list
};
}  // namespace

// What the render thread keeps from frame to frame, and the plan of the
// frame being composed. Lives as long as the display.
struct SDLGFX::Composer {
  // Two pictures per sprite: the one the sprite's surf shows, which the
  // interpreter may read under the sprite mutex, and the one rendered next.
  rz_surface_t pics[MAX_SPRITES][2] = {};
  uint8_t shown[MAX_SPRITES] = {};
  // The sprites as they were when this frame began, taken under the mutex.
  sprite_t shots[MAX_SPRITES];
  int renders[MAX_SPRITES];
  int nrenders = 0;
  rz_surface_t *rendered[MAX_SPRITES];
  BgDraw bgs[MAX_BG];
  SpriteDraw sprites[MAX_SPRITES];
  std::vector<Op> ops;
  // The run of ops that the bands of the current pass draw.
  size_t first = 0, last = 0;
  bool copy_memory = false;
  const uint32_t *mem = nullptr;
  uint32_t *comp = nullptr;
  int64_t mem_pitch = 0, comp_pitch = 0, mem_w = 0, mem_h = 0, width = 0, height = 0;
  size_t row_bytes = 0;
};

static WorkerPool &pool() {
  static WorkerPool *p = new WorkerPool;
  return *p;
}

void SDLGFX::setComposeWorkers(int n) {
  m_compose_workers = std::max(0, std::min(n, (int)WorkerPool::max_workers));
}

int SDLGFX::composeWorkers() const {
  if (int n = m_compose_workers.load())
    return n;
  // Asked once: the answer is read from the system on every call.
  static const unsigned cores = std::thread::hardware_concurrency();
  return (int)std::max(1u, std::min(cores, (unsigned)WorkerPool::max_workers));
}

// False for a layer that shows nothing on the screen.
static bool plan_bg(const BGEngine::bg_t *bg, const SDLGFX::Composer &c, BgDraw &d) {
  if (!bg->tiles || bg->w <= 0 || bg->h <= 0 || bg->tile_w <= 0 || bg->tile_h <= 0)
    return false;
  d.bg = bg;
  d.tw = bg->tile_w;
  d.th = bg->tile_h;
  d.sy = bg->scroll_y;
  // A pattern width of 0 would leave no column to take tiles from; such a
  // pattern is one tile wide.
  const int pw = std::max(bg->pat_w, 1);
  d.window = Box{bg->win_x, bg->win_y, bg->win_w, bg->win_h};
  d.win = d.window;
  int64_t unused_x = 0, unused_y = 0;
  if (!clip(d.win, Box{0, 0, c.width, c.height}, unused_x, unused_y))
    return false;
  for (int code = 0; code < 256; code++) {
    int64_t x = bg->pat_x + (int64_t)(code % pw) * d.tw, y = bg->pat_y + (int64_t)(code / pw) * d.th;
    d.cell_x[code] = x;
    d.cell_y[code] = y;
    d.inside[code] = x >= 0 && x + d.tw <= c.mem_w && y >= 0 && y + d.th <= c.mem_h;
    d.base[code] = d.inside[code] ? y * c.mem_pitch + x : 0;
  }
  // The map column and the pixel within its tile at the window's left edge;
  // from there the walk along a row needs no division.
  const int64_t mx0 = bg->scroll_x + (d.win.x - d.window.x), tx0 = floor_div(mx0, d.tw);
  d.col0 = mx0 - tx0 * d.tw;
  d.map_x0 = wrap(tx0, bg->w);
  return true;
}

// Pieces of tile rows are short: copied inline, eight pixels at a time,
// rather than through a call for each.
static inline void copy_run(uint32_t *out, const uint32_t *in, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8)
    memcpy(out + i, in + i, 32);
  for (; i < n; i++)
    out[i] = in[i];
}

// Rows y0..y1-1 of the layer. Each row is gathered from its tiles' pattern
// rows into a line buffer, which is blended over the composition in one
// call: the same pixels as tile by tile, without a blend call for each
// small piece of a tile.
void SDLGFX::drawBg(const Composer &c, int index, int64_t y0, int64_t y1) {
  const BgDraw &d = c.bgs[index];
  const BGEngine::bg_t *bg = d.bg;
  const int64_t top = std::max(y0, d.win.y), bottom = std::min(y1, d.win.y + d.win.h);
  if (top >= bottom)
    return;
  // Kept by each thread from frame to frame: it grows only with the screen.
  static thread_local std::vector<uint32_t> line;
  if (line.size() < (size_t)d.win.w)
    line.resize((size_t)d.win.w);
  const int64_t tw = d.tw, th = d.th, mem_w = c.mem_w, mem_h = c.mem_h;
  for (int64_t yy = top; yy < bottom; yy++) {
    int64_t my = d.sy + (yy - d.window.y), ty = floor_div(my, th), row = my - ty * th;
    const int64_t row_offset = row * c.mem_pitch;
    const uint8_t *map_row = bg->tiles + (size_t)wrap(ty, bg->h) * bg->w;
    uint32_t *out = line.data();
    int64_t col = d.col0, map_x = d.map_x0;
    for (int64_t left = d.win.w; left > 0;) {
      int64_t n = std::min(tw - col, left);
      uint8_t code = map_row[map_x];
      int64_t px = d.cell_x[code] + col, py = d.cell_y[code] + row;
      const uint32_t *src = c.mem + py * c.mem_pitch;
      if (d.inside[code]) {
        copy_run(out, c.mem + d.base[code] + row_offset + col, n);
      } else if (px >= 0 && px + n <= mem_w && py >= 0 && py < mem_h) {
        copy_run(out, src + px, n);
      } else if (py < 0 || py >= mem_h || px + n <= 0 || px >= mem_w) {
        // Pattern pixels outside video memory are transparent.
        std::fill_n(out, n, 0u);
      } else {
        int64_t l = std::max<int64_t>(px, 0), r = std::min(px + n, mem_w);
        std::fill_n(out, l - px, 0u);
        memcpy(out + (l - px), src + l, (size_t)(r - l) * 4);
        std::fill_n(out + (r - px), px + n - r, 0u);
      }
      out += n;
      left -= n;
      col = 0;
      if (++map_x == bg->w)
        map_x = 0;
    }
    uint32_t *dst = c.comp + yy * c.comp_pitch + d.win.x;
    overlay_alpha_stride_div255_round_approx(dst, line.data(), dst, (int)c.comp_pitch, 1,
                                             (int)d.win.w, (int)d.win.w);
  }
}

void SDLGFX::drawSprite(const Composer &c, int index, int64_t y0, int64_t y1) {
  const SpriteDraw &d = c.sprites[index];
  const rz_surface_t *pic = d.pic;
  Box b{d.x, d.y, pic->w, pic->h};
  int64_t px = 0, py = 0;
  if (!clip(b, Box{0, y0, c.width, y1 - y0}, px, py))
    return;
  uint32_t *out = c.comp + b.y * c.comp_pitch + b.x;
  overlay_alpha_stride_div255_round_approx(out, pic->pixels + py * pic->w + px, out,
                                           (int)c.comp_pitch, (int)b.h, (int)b.w, pic->w);
}

// Worker task: one band through the current run of ops. It writes only its
// own rows of the composition; everything else it reads stays unchanged
// while the pass runs.
static void compose_band(void *ctx, int band) {
  const SDLGFX::Composer &c = *static_cast<const SDLGFX::Composer *>(ctx);
  const int64_t y0 = (int64_t)band * band_rows, y1 = std::min(y0 + band_rows, c.height);
  if (c.copy_memory)
    memcpy(c.comp + y0 * c.comp_pitch, c.mem + y0 * c.mem_pitch, (size_t)(y1 - y0) * c.row_bytes);
  for (size_t i = c.first; i < c.last; i++) {
    const Op &op = c.ops[i];
    if (op.kind == Op::BG)
      SDLGFX::drawBg(c, op.index, y0, y1);
    else
      SDLGFX::drawSprite(c, op.index, y0, y1);
  }
}

// The sprite's current frame as a w x h bitmap, with its colour key and
// alpha applied. Pixels of the frame outside video memory are transparent.
static bool frame_bitmap(const BGEngine::sprite_t &s, const SDLGFX::Composer &c,
                         rz_surface_t *bm) {
  if (!rz_reserve(bm, s.w, s.h))
    return false;
  int64_t ox = s.pat_x + (int64_t)s.frame_x * s.w, oy = s.pat_y + (int64_t)s.frame_y * s.h;
  for (int y = 0; y < s.h; y++) {
    int64_t my = oy + y;
    uint32_t *out = bm->pixels + (size_t)y * s.w;
    if (my < 0 || my >= c.mem_h) {
      std::fill_n(out, s.w, 0u);
      continue;
    }
    for (int x = 0; x < s.w; x++) {
      int64_t mx = ox + x;
      if (mx < 0 || mx >= c.mem_w) {
        out[x] = 0;
        continue;
      }
      uint32_t p = c.mem[my * c.mem_pitch + mx];
      if (s.key && (p & 0xFFFFFF) == (s.key & 0xFFFFFF))
        out[x] = p & 0xFFFFFF;
      else
        out[x] = (p & 0xFFFFFF) | (((p >> 24) * s.alpha / 255) << 24);
    }
  }
  return true;
}

// Worker task: the picture of one sprite whose picture is out of date,
// into the one of its two pictures that nobody else reads.
static void render_sprite(void *ctx, int job) {
  SDLGFX::Composer &c = *static_cast<SDLGFX::Composer *>(ctx);
  int i = c.renders[job];
  const BGEngine::sprite_t &s = c.shots[i];
  rz_surface_t *pic = &c.pics[i][c.shown[i] ^ 1];
  // Kept by each thread from picture to picture, freed when the thread ends
  // (the render thread ends at each mode restart).
  static thread_local struct Frame {
    rz_surface_t bm = {};
    ~Frame() {
      if (bm.owns)
        free(bm.pixels);
    }
  } frame;
  bool ok = frame_bitmap(s, c, &frame.bm) &&
            rotozoomInto(&frame.bm, s.angle, s.flip_x ? -s.scale_x : s.scale_x,
                         s.flip_y ? -s.scale_y : s.scale_y, pic);
  c.rendered[i] = ok ? pic : nullptr;
}

// Bands run in parallel between drawing layers; each band goes through
// every layer and sprite in order, so the picture is the same for any
// number of workers.
void SDLGFX::compose() {
  if (!m_surface || !m_composite)
    return;
  std::lock_guard<std::mutex> layers(m_layer_lock);
  if (!m_bg_modified.load() && !m_pixels_changed.load() && !paintedLayers())
    return;
  m_bg_modified = false;
  m_pixels_changed = false;
  if (!m_composer) {
    m_composer = new Composer;
    m_composer->ops.reserve(MAX_BG + MAX_SPRITES + 16);
  }
  Composer &c = *m_composer;
  c.mem = pixels();
  c.comp = (uint32_t *)m_composite->pixels;
  c.mem_pitch = pitch();
  c.comp_pitch = m_composite->pitch / 4;
  c.mem_w = m_width;
  c.mem_h = m_last_line;
  c.width = m_width;
  c.height = m_height;
  c.row_bytes = (size_t)m_surface->pitch;
  const int workers = composeWorkers();

  // Sprites off the screen are neither rendered nor drawn.
  bool on_screen[MAX_SPRITES];
  c.nrenders = 0;
  lockSprites();
  for (int i = 0; i < MAX_SPRITES; i++) {
    sprite_t &s = m_sprite[i];
    on_screen[i] = s.enabled && (int64_t)s.pos_x + s.w >= 0 && s.pos_x < m_width &&
                   (int64_t)s.pos_y + s.h >= 0 && s.pos_y < m_height;
    if (!on_screen[i])
      continue;
    c.shots[i] = s;
    if (s.dirty || !s.surf) {
      c.renders[c.nrenders++] = i;
      s.dirty = 0;
    }
  }
  unlockSprites();
  pool().run(workers, c.nrenders, render_sprite, &c);
  lockSprites();
  for (int j = 0; j < c.nrenders; j++) {
    int i = c.renders[j];
    rz_surface_t *pic = c.rendered[i];
    c.shots[i].surf = pic;
    // A sprite switched off meanwhile keeps what reset or disabling left.
    if (!m_sprite[i].enabled)
      continue;
    m_sprite[i].surf = pic;
    if (pic)
      c.shown[i] ^= 1;
  }
  unlockSprites();

  c.ops.clear();
  int nbgs = 0, nsprites = 0;
  for (int p = 0; p < MAX_BG; p++) {
    for (auto &bg : m_bg)
      if (bg.enabled && bg.prio == p && plan_bg(&bg, c, c.bgs[nbgs]))
        c.ops.push_back(Op{Op::BG, nbgs++});
    for (size_t l = 0; l < m_layers.size(); l++)
      if (m_layers[l].prio == p)
        c.ops.push_back(Op{Op::PAINTER, (int)l});
    for (int i = 0; i < MAX_SPRITES; i++)
      if (on_screen[i] && c.shots[i].prio == p && c.shots[i].surf) {
        c.sprites[nsprites] = SpriteDraw{c.shots[i].surf, c.shots[i].pos_x, c.shots[i].pos_y};
        c.ops.push_back(Op{Op::SPRITE, nsprites++});
      }
  }

  const int bands = (int)((c.height + band_rows - 1) / band_rows);
  c.copy_memory = true;
  for (size_t i = 0;;) {
    size_t end = i;
    while (end < c.ops.size() && c.ops[end].kind != Op::PAINTER)
      end++;
    if (end > i || c.copy_memory) {
      c.first = i;
      c.last = end;
      // A pass that only copies video memory stays on this thread: rows
      // copied by the workers would sit in their caches, and the painter
      // or the upload that reads them next would be slower for it.
      pool().run(end > i ? workers : 1, bands, compose_band, &c);
      c.copy_memory = false;
    }
    if (end == c.ops.size())
      break;
    const layer_t &l = m_layers[c.ops[end].index];
    l.painter(c.comp, m_width, m_height, (int)c.comp_pitch, l.user);
    i = end + 1;
  }
  m_texture_dirty = true;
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
