// The keyboard overlay: a picture of the keyboard with the legends of the
// current layout, drawn over the screen by the render thread.
#include "sdl/TKeyboard.h"

#include <stb/stb_image.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "sdl/TKeyboard_geometry.inc"

namespace {

// Red is the lowest byte, so 0xFFFF0000 is opaque blue. The alpha given here does not last:
// layoutPicture sets one alpha for the whole picture.
constexpr uint32_t BLACK = 0x00000000, BLUE = 0xFFFF0000;
constexpr uint32_t OVERLAY_ALPHA = 0xD0;
constexpr int CELL = 16;

// Raised by the interpreter thread; the render thread drops its picture.
std::atomic<bool> rebuild_requested{true};

// Owned by the render thread: which picture the texture shows, and whether
// the template failed to load (tried again after the next rebuild request).
unsigned picture_generation = 0;
bool template_failed = false;
unsigned texture_generation = 0;
std::vector<uint32_t> &picture = TKeyboard::m_layout_surf;
SDL_Texture *&texture = TKeyboard::m_layout_tex;

// Fills picture only if the template is exactly 900 x 300, since later code indexes it with those
// sizes. stb_image is asked for four channels, so files without alpha load too.
bool load_template() {
  const char *root = getenv("QUORVEL_ROOT");
  std::string path = std::string(root ? root : "") + "/sys/ui/KB_Template.png";
  int w, h, n;
  stbi_uc *data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  bool ok = w == TKeyboard::PICTURE_W && h == TKeyboard::PICTURE_H;
  if (ok) {
    picture.resize((size_t)w * h);
    for (size_t i = 0; i < picture.size(); i++) {
      const stbi_uc *p = data + 4 * i;
      picture[i] = p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
    }
  }
  stbi_image_free(data);
  return ok;
}

// Draws nothing for values below 32, such as 0 or the 13 of Return. A dead key loses its marker
// bit first and turns blue: 0x20005E is drawn as a blue 0x5E.
void legend(int x, int y, int32_t entry) {
  int32_t c = entry & ~DEAD_KEY;
  if (c < 32 || !TKeyboard::legend_painter) return;
  TKeyboard::legend_painter(x, y, CELL, CELL, (uint32_t)c, (entry & DEAD_KEY) ? BLUE : BLACK,
                            picture.data(), TKeyboard::PICTURE_W);
}

// Built-in tables have 240 entries, so index 128 + s runs past their end from s = 112 and counts
// as no character.
int32_t entry(const std::vector<int32_t> &table, int index) {
  return index < (int)table.size() ? table[index] : 0;
}

void draw_legends() {
  // Held to the end, because table, altgr and name are references into lists that a reload may
  // change.
  std::lock_guard<std::mutex> lock(kb_layout_mutex);
  int layout = keyboard_layout;
  if (layout < 0 || layout >= (int)usb2ascii.size()) return;
  const std::vector<int32_t> &table = usb2ascii[layout], &altgr = usb2ascii_altgr[layout];
  for (int s = 0; s < 128; s++) {
    int r = usb_key_row[s];
    if (r == -1) continue;
    int c = usb_key_col[s];
    // Column 0 starts at the left edge and column 1 at the row's shift; each further column adds
    // 60.
    int x = (c > 0 ? usb_row_shift[r] - 60 : 0) + 60 * c;
    int y = 60 * r;
    if (y < 50 || y > 308 || x + 10 < 0 || x > 874) continue;
    legend(x + 10, y - 50, entry(table, 128 + s));
    legend(x + 10, y - 26, entry(table, s));
    legend(x + 34, y - 26, entry(altgr, s));
    legend(x + 34, y - 50, entry(altgr, 128 + s));
  }
  // The name, centred on the space bar.
  const std::string &name = usb2ascii_names[layout];
  // Decoded first because centring needs the number of characters, not bytes: Français has 8, so x
  // starts at 430 - 64 = 366.
  std::vector<uint32_t> cps;
  const unsigned char *p = (const unsigned char *)name.c_str();
  while (*p) {
    int32_t cp;
    int len = kb_utf8_decode(p, &cp);
    if (!len) break;
    cps.push_back((uint32_t)cp);
    p += len;
  }
  int x = 430 - 8 * (int)cps.size();
  for (uint32_t cp : cps) {
    if (TKeyboard::legend_painter)
      TKeyboard::legend_painter(x, 274, CELL, CELL, cp, BLACK, picture.data(), TKeyboard::PICTURE_W);
    x += CELL;
  }
}

void drop_picture() {
  picture.clear();
  picture.shrink_to_fit();
}

}  // namespace

void kb_overlay_invalidate() { rebuild_requested = true; }

std::vector<uint32_t> TKeyboard::m_layout_surf;
SDL_Texture *TKeyboard::m_layout_tex = nullptr;

const uint32_t *TKeyboard::layoutPicture() {
  // The request is cleared before the build, so one raised during it causes another build on the
  // next call.
  if (rebuild_requested.exchange(false)) {
    drop_picture();
    template_failed = false;
  }
  if (picture.empty()) {
    if (template_failed || !load_template()) {
      // A broken file is not decoded again every frame.
      template_failed = true;
      drop_picture();
      return nullptr;
    }
    draw_legends();
    // Runs after the legends so that their pixels get the overlay alpha too.
    for (uint32_t &p : picture) p = (p & 0x00FFFFFF) | OVERLAY_ALPHA << 24;
    picture_generation++;
  }
  return picture.data();
}

namespace {

// Scaled from a 960 x 540 viewport, where the result is 900 x 300 at (32, 230); 1920 x 1080 gives
// 1800 x 600 at (64, 460).
SDL_Rect overlay_rect(const SDL_Rect &v) {
  return {v.x + v.w / 30, v.y + v.h - v.h / 54 - 300 * v.h / 540, 900 * v.w / 960, 300 * v.h / 540};
}

}  // namespace

void TKeyboard::drawLayout(SDL_Renderer *renderer, SDL_Rect *viewport) {
  // Hiding releases texture and picture, and lets a failed template be tried again at the next
  // showing.
  if (!m_layout_visible) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    drop_picture();
    template_failed = false;
    return;
  }
  const uint32_t *pic = layoutPicture();
  if (!pic || !renderer || !viewport) return;
  if (!texture) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                PICTURE_W, PICTURE_H);
    if (!texture) {
      drop_picture();
      return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A number other than the current one forces the upload below, as the new texture has no
    // picture yet.
    texture_generation = picture_generation - 1;
  }
  if (texture_generation != picture_generation) {
    SDL_UpdateTexture(texture, nullptr, pic, PICTURE_W * 4);
    texture_generation = picture_generation;
  }
  SDL_Rect dst = overlay_rect(*viewport);
  // dst already includes the viewport's offset, which SDL would add a second time while that
  // viewport is set.
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderSetViewport(renderer, viewport);
}

void TKeyboard::drawLayout(uint32_t *pixels, int pitch, int width, int height,
                           const SDL_Rect *viewport) {
  if (!m_layout_visible) {
    drop_picture();
    template_failed = false;
    return;
  }
  const uint32_t *pic = layoutPicture();
  if (!pic || !pixels) return;
  SDL_Rect v = viewport ? *viewport : SDL_Rect{0, 0, width, height};
  SDL_Rect dst = overlay_rect(v);
  // Guards the divisions below, since a very small viewport rounds to zero.
  if (dst.w <= 0 || dst.h <= 0) return;
  // Nearest-neighbour scaling, blended with the picture's alpha.
  for (int y = std::max(dst.y, 0); y < std::min(dst.y + dst.h, height); y++) {
    // Offsets count from dst, so clipping cuts the picture instead of squeezing it.
    const uint32_t *src_row = pic + (size_t)((y - dst.y) * PICTURE_H / dst.h) * PICTURE_W;
    uint32_t *out = pixels + (size_t)y * pitch;
    for (int x = std::max(dst.x, 0); x < std::min(dst.x + dst.w, width); x++) {
      uint32_t s = src_row[(x - dst.x) * PICTURE_W / dst.w], d = out[x];
      uint32_t a = s >> 24, r = 0;
      for (int sh = 0; sh < 24; sh += 8) {
        uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
        // A source of 255 over 100 at alpha 208 gives (53040 + 4700) / 255 = 226.
        r |= ((sc * a + dc * (255 - a)) / 255) << sh;
      }
      out[x] = r | (d & 0xFF000000);
    }
  }
}
