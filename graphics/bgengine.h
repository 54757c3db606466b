// State of the tile backgrounds, the sprites and the drawing layers that the
// render thread composes over video memory.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>
#include "video.h"
#include "rz_surface.h"

#define MAX_BG 16
#define MAX_SPRITES 128
#define MAX_SPRITE_W 1024
#define MAX_SPRITE_H 1024

// Painter of a drawing layer: composition pixels, width, height, pitch in
// pixels, user data. Runs on the render thread.
typedef void (*layer_painter_t)(uint32_t *pixels, int w, int h, int pitch, void *user);

struct layer_t {
  layer_painter_t painter;
  void *user;
  int32_t prio;  // -1: removed
};

class BGEngine : public Video {
public:
  struct bg_t {
    uint8_t *tiles;
    int32_t pat_x, pat_y, pat_w;
    int32_t w, h;
    int32_t tile_w, tile_h;
    int32_t scroll_x, scroll_y;
    int32_t win_x, win_y, win_w, win_h;
    bool enabled;
    uint8_t prio;
    uint8_t *tile_map;
  };

  struct sprite_t {
    int32_t pat_x, pat_y;
    int32_t w, h;
    int32_t frame_x, frame_y;
    uint32_t key;
    uint8_t flip_x : 1, flip_y : 1, opaque : 1;
    int32_t pos_x, pos_y;
    double angle;
    double scale_x, scale_y;
    // The picture last rendered, or null. The compositor owns it and
    // replaces it under the sprite mutex.
    rz_surface_t *surf;
    uint8_t alpha;
    uint8_t prio;
    uint8_t enabled : 1, dirty : 1;
  };

  void reset() override;
  virtual void resetSprites();
  virtual void lockSprites() {}
  virtual void unlockSprites() {}
  virtual void updateStatus() {}
  void resetBgs();

  int addBgLayer(layer_painter_t painter, int prio, void *user);
  void removeBgLayer(int index);

  // Layer numbers 0..15 and sprite numbers 0..127; callers check them.
  void enableBg(uint8_t n);
  void disableBg(uint8_t n);
  // True when the new map could not be allocated.
  bool setBgSize(uint8_t n, int w, int h);
  void setBgWin(uint8_t n, int x, int y, int w, int h);
  void mapBgTile(uint8_t n, uint8_t from, uint8_t to);
  void setBgTile(uint8_t n, int x, int y, uint8_t code);
  void setBgTiles(uint8_t n, int x, int y, const uint8_t *codes, int len);

  void setSpritePattern(unsigned s, int x, int y);
  void resizeSprite(unsigned s, int w, int h);
  void setSpriteFrame(unsigned s, int fx, int fy, bool flip_x, bool flip_y);
  void setSpriteKey(unsigned s, uint32_t colour);
  void enableSprite(unsigned s);
  void disableSprite(unsigned s);
  void moveSprite(unsigned s, int x, int y);
  // Marks the picture for rendering again before the next drawing.
  void markDirty(sprite_t &sp);

  // Replaces each of the count codes by 0 or 0x40 plus the direction bits
  // of the last cell under the sprite's frame that holds it.
  void spriteTileCollision(unsigned s, uint8_t n, uint8_t *codes, int count);
  uint8_t spriteTileCollision(unsigned s, uint8_t n, uint8_t code);

  bg_t m_bg[MAX_BG] = {};
  sprite_t m_sprite[MAX_SPRITES] = {};

protected:
  // The compositor holds this lock while it composes. The interpreter takes
  // it to change the drawing-layer list and to replace or free a tile map,
  // so that the render thread never walks a list or a map that is going
  // away. Lock order: frame mutex, this, then the sprite mutex.
  std::mutex m_layer_lock;
  std::vector<layer_t> m_layers;
  // Whether a drawing layer is painted: removed layers keep their slot with
  // a priority outside 0..MAX_BG-1. Called with m_layer_lock held.
  bool paintedLayers() const {
    for (const layer_t &l : m_layers)
      if (l.prio >= 0 && l.prio < MAX_BG) return true;
    return false;
  }
};
