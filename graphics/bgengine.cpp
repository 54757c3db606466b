/*
 * Keeps the state of the tile backgrounds, the sprites and the painter layers that are composed
 * into the picture. Setters that change what is shown report it through setBgModified, and
 * switching something on or off also calls updateStatus. Two locks stand between this state and
 * the drawing: m_layer_lock covers the replacement of tile maps and the painter list, the sprite
 * lock covers the enabled and dirty bits and the surface pointer. The collision test only reads
 * this state and works in map pixels.
 */
#include "bgengine.h"
#include <cstring>
#include <vector>
#include "colorspace.h"

void BGEngine::resetSprites() {
  setBgModified();
  for (auto &s : m_sprite) {
    lockSprites();
    s.enabled = 0;
    unlockSprites();
    s.pos_x = s.pos_y = 0;
    s.w = s.h = 8;
    s.frame_x = s.frame_y = 0;
    s.key = 0;
    s.prio = MAX_BG - 1;
    s.flip_x = s.flip_y = s.opaque = 0;
    s.angle = 0.0;
    s.scale_x = s.scale_y = 1.0;
    lockSprites();
    s.surf = nullptr;
    unlockSprites();
    s.alpha = 255;
  }
  updateStatus();
}

void BGEngine::resetBgs() {
  for (int n = 0; n < MAX_BG; n++) {
    bg_t &bg = m_bg[n];
    setBgModified();
    bg.enabled = false;
    {
      std::lock_guard<std::mutex> lock(m_layer_lock);
      free(bg.tiles);
      bg.tiles = nullptr;
    }
    free(bg.tile_map);
    bg.tile_map = nullptr;
    updateStatus();
    bg.tile_w = bg.tile_h = 8;
    bg.pat_x = 0;
    // The default patterns start 8 lines past m_height, with as many 8-pixel tiles to a row as
    // fit: 40 for a width of 320.
    bg.pat_y = m_height + 8;
    bg.pat_w = m_width / 8;
    bg.prio = n;
  }
}

void BGEngine::reset() {
  setBgModified();
  resetSprites();
  resetBgs();
  Video::reset();
}

int BGEngine::addBgLayer(layer_painter_t painter, int prio, void *user) {
  int index;
  {
    std::lock_guard<std::mutex> lock(m_layer_lock);
    m_layers.push_back(layer_t{painter, user, prio});
    index = (int)m_layers.size() - 1;
  }
  updateStatus();
  return index;
}

// The slot stays in the vector with prio -1, because erasing it would shift the indices that
// addBgLayer returned for later layers.
void BGEngine::removeBgLayer(int index) {
  {
    std::lock_guard<std::mutex> lock(m_layer_lock);
    if (index >= 0 && (size_t)index < m_layers.size())
      m_layers[index].prio = -1;
  }
  updateStatus();
}

// --- Background layers ----------------------------------------------------

void BGEngine::enableBg(uint8_t n) {
  setBgModified();
  if (m_bg[n].tiles)
    m_bg[n].enabled = true;
  updateStatus();
}

void BGEngine::disableBg(uint8_t n) {
  setBgModified();
  m_bg[n].enabled = false;
  updateStatus();
}

// Returns true only when the map cannot be allocated; the old map is gone by then and the layer
// stays disabled. A size without cells succeeds but leaves no map. On success the layer is still
// disabled, its cells are 0 and its window covers the screen.
bool BGEngine::setBgSize(uint8_t n, int w, int h) {
  bg_t &bg = m_bg[n];
  setBgModified();
  bg.enabled = false;
  // A map with no cells in one axis is no map: the layer cannot be
  // enabled, and the drawing never divides by its size.
  bool empty = w <= 0 || h <= 0;
  uint8_t *map = empty ? nullptr : (uint8_t *)calloc((size_t)w * h, 1);
  {
    // The map and its size change together for the compositor.
    std::lock_guard<std::mutex> lock(m_layer_lock);
    free(bg.tiles);
    bg.tiles = map;
    if (map || empty) {
      bg.w = w;
      bg.h = h;
    }
  }
  if (!map && !empty)
    return true;
  bg.scroll_x = bg.scroll_y = 0;
  bg.win_x = bg.win_y = 0;
  bg.win_w = m_width;
  bg.win_h = m_height;
  updateStatus();
  return false;
}

void BGEngine::setBgWin(uint8_t n, int x, int y, int w, int h) {
  bg_t &bg = m_bg[n];
  bg.win_x = x;
  bg.win_y = y;
  bg.win_w = w;
  bg.win_h = h;
  setBgModified();
}

// The table is applied by setBgTile and setBgTiles as they store a cell: after mapping 65 to 1, a
// later write of 65 stores 1, while cells already holding 65 stay. It starts as the identity, so
// other codes pass unchanged.
void BGEngine::mapBgTile(uint8_t n, uint8_t from, uint8_t to) {
  bg_t &bg = m_bg[n];
  if (!bg.tile_map) {
    bg.tile_map = (uint8_t *)malloc(256);
    if (!bg.tile_map)
      return;
    for (int i = 0; i < 256; i++)
      bg.tile_map[i] = (uint8_t)i;
  }
  bg.tile_map[from] = to;
}

void BGEngine::setBgTile(uint8_t n, int x, int y, uint8_t code) {
  bg_t &bg = m_bg[n];
  if (!bg.tiles || bg.w <= 0 || bg.h <= 0)
    return;
  if (bg.tile_map)
    code = bg.tile_map[code];
  uint8_t &cell = bg.tiles[(size_t)((unsigned)y % bg.h) * bg.w + (unsigned)x % bg.w];
  if (cell != code) {
    cell = code;
    setBgModified();
  }
}

// The run wraps within its row and does not move on to the next: four codes from x = 30 on a map
// 32 cells wide fill columns 30, 31, 0 and 1.
void BGEngine::setBgTiles(uint8_t n, int x, int y, const uint8_t *codes, int len) {
  bg_t &bg = m_bg[n];
  if (bg.tiles && bg.w > 0 && bg.h > 0 && len > 0) {
    uint8_t *row = bg.tiles + (size_t)((unsigned)y % bg.h) * bg.w;
    unsigned col = (unsigned)x % bg.w;
    for (int i = 0; i < len; i++) {
      uint8_t c = bg.tile_map ? bg.tile_map[codes[i]] : codes[i];
      row[col] = c;
      if (++col == (unsigned)bg.w)
        col = 0;
    }
  }
  setBgModified();
}

// --- Sprites --------------------------------------------------------------

// `enabled` and `dirty` share a byte that the render thread writes when it
// clears `dirty` under the sprite mutex; writing the byte under the same
// mutex keeps either side from losing the other's bit.
void BGEngine::markDirty(sprite_t &sp) {
  lockSprites();
  sp.dirty = 1;
  unlockSprites();
}

void BGEngine::setSpritePattern(unsigned s, int x, int y) {
  sprite_t &sp = m_sprite[s];
  if (sp.pat_x == x && sp.pat_y == y)
    return;
  sp.pat_x = x;
  sp.pat_y = y;
  sp.frame_x = sp.frame_y = 0;
  markDirty(sp);
  setBgModified();
}

void BGEngine::resizeSprite(unsigned s, int w, int h) {
  sprite_t &sp = m_sprite[s];
  if (sp.w == w && sp.h == h)
    return;
  sp.w = w;
  sp.h = h;
  markDirty(sp);
  setBgModified();
}

void BGEngine::setSpriteFrame(unsigned s, int fx, int fy, bool flip_x, bool flip_y) {
  sprite_t &sp = m_sprite[s];
  if (sp.frame_x == fx && sp.frame_y == fy && sp.flip_x == flip_x && sp.flip_y == flip_y)
    return;
  sp.frame_x = fx;
  sp.frame_y = fy;
  sp.flip_x = flip_x;
  sp.flip_y = flip_y;
  markDirty(sp);
  setBgModified();
}

void BGEngine::setSpriteKey(unsigned s, uint32_t colour) {
  sprite_t &sp = m_sprite[s];
  uint32_t key = csp.fromIndexed(colour);
  if (sp.key == key)
    return;
  sp.key = key;
  markDirty(sp);
  setBgModified();
}

void BGEngine::enableSprite(unsigned s) {
  sprite_t &sp = m_sprite[s];
  if (!sp.enabled) {
    lockSprites();
    sp.enabled = 1;
    // Set in the same locked section as enabled, so the render thread cannot find the sprite
    // enabled without the request to renew its picture.
    sp.dirty = 1;
    unlockSprites();
    setBgModified();
  }
  updateStatus();
}

void BGEngine::disableSprite(unsigned s) {
  sprite_t &sp = m_sprite[s];
  if (sp.enabled) {
    lockSprites();
    sp.enabled = 0;
    unlockSprites();
    setBgModified();
  }
  updateStatus();
}

// The position does not alter the sprite's own picture, so the sprite is not marked dirty.
void BGEngine::moveSprite(unsigned s, int x, int y) {
  sprite_t &sp = m_sprite[s];
  if (sp.pos_x == x && sp.pos_y == y)
    return;
  sp.pos_x = x;
  sp.pos_y = y;
  setBgModified();
}

// --- Sprite-to-tile collision ---------------------------------------------

// Remainder taken 0 or more, so that cells left of or above the map's
// origin are those that the drawing repeats there.
static inline int64_t wrap(int64_t v, int64_t m) {
  int64_t r = v % m;
  return r < 0 ? r + m : r;
}

// codes is both input and output: each wanted tile code is replaced by its contact bits, or by 0
// when no such tile is met. The box is w by h at the sprite's position, regardless of scale, angle
// or transparent pixels. If several tiles match, the last one visited, row by row, decides.
void BGEngine::spriteTileCollision(unsigned s, uint8_t n, uint8_t *codes, int count) {
  const sprite_t &sp = m_sprite[s];
  const bg_t &bg = m_bg[n];
  if (count <= 0)
    return;
  std::vector<uint8_t> wanted(codes, codes + count);
  for (int i = 0; i < count; i++)
    codes[i] = 0;
  // 64 bits: positions and scrolls near the integer limits must not wrap.
  int64_t x = sp.pos_x, y = sp.pos_y, w = sp.w, h = sp.h;
  if (x + w <= bg.win_x || x >= (int64_t)bg.win_x + bg.win_w || y + h <= bg.win_y ||
      y >= (int64_t)bg.win_y + bg.win_h || !bg.tiles || bg.w <= 0 || bg.h <= 0 ||
      bg.tile_w <= 0 || bg.tile_h <= 0)
    return;
  int64_t tw = bg.tile_w, th = bg.tile_h;
  // The sprite's corner in map pixels. With mx = 24, a width of 16 and 8-pixel tiles, the loop
  // visits columns 3 to 5; column 5 starts exactly at the right edge, 40, and still counts.
  int64_t mx = (int64_t)bg.scroll_x - bg.win_x + x, my = (int64_t)bg.scroll_y - bg.win_y + y;
  for (int64_t ty = my / th; ty <= (my + h) / th; ty++) {
    for (int64_t tx = mx / tw; tx <= (mx + w) / tw; tx++) {
      uint8_t code = bg.tiles[(size_t)wrap(ty, bg.h) * bg.w + wrap(tx, bg.w)];
      // Every hit has 0x40. Added to it are 8 if the tile begins above the sprite, 1 if it begins
      // left of it, 4 if it ends right of it and 2 if it ends below; top is tested before bottom
      // and left before right. An 8 x 8 sprite at map pixel (4, 4) gets 0x49 from tile (0, 0) and
      // 0x46 from tile (1, 1).
      int64_t L = tx * tw, R = L + tw, T = ty * th, B = T + th;
      uint8_t bits;
      if (T < my)
        bits = L < mx ? 0x49 : mx + w < R ? 0x4C : 0x48;
      else if (L < mx)
        bits = my + h < B ? 0x43 : 0x41;
      else if (my + h < B)
        bits = mx + w < R ? 0x46 : 0x42;
      else
        bits = mx + w < R ? 0x44 : 0x40;
      for (int i = 0; i < count; i++)
        if (wanted[i] == code)
          codes[i] = bits;
    }
  }
}

uint8_t BGEngine::spriteTileCollision(unsigned s, uint8_t n, uint8_t code) {
  // The parameter itself serves as the one-element array and comes back holding the contact bits.
  spriteTileCollision(s, n, &code, 1);
  return code;
}
