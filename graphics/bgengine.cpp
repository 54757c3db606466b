#include "bgengine.h"

void BGEngine::resetSprites() {
  setBgModified();
  for (auto &s : m_sprite) {
    s.enabled = 0;
    s.pos_x = s.pos_y = 0;
    s.w = s.h = 8;
    s.frame_x = s.frame_y = 0;
    s.key = 0;
    s.prio = MAX_BG - 1;
    s.flip_x = s.flip_y = s.opaque = 0;
    s.angle = 0.0;
    s.scale_x = s.scale_y = 1.0;
    lockSprites();
    rz_free(s.surf);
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
    free(bg.tiles);
    free(bg.tile_map);
    bg.tiles = bg.tile_map = nullptr;
    updateStatus();
    bg.tile_w = bg.tile_h = 8;
    bg.pat_x = 0;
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

void BGEngine::removeBgLayer(int index) {
  {
    std::lock_guard<std::mutex> lock(m_layer_lock);
    if (index >= 0 && (size_t)index < m_layers.size())
      m_layers[index].prio = -1;
  }
  updateStatus();
}
