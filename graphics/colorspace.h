// Colour spaces: what a colour number means, and the nearest palette colour
// for an RGB value.
#pragma once
#include <cstdint>

// Spaces 0 and 1 pick entries of a 256-colour palette; space 2 is true colour,
// where a colour number is the pixel value itself.
enum { CS_PALETTE0 = 0, CS_PALETTE1 = 1, CS_TRUECOLOR = 2 };

struct rgb_t {
  uint8_t r, g, b;
};

struct color_cache_state_t {
  int palette;        // 0 or 1
  int hue_weight;
  int sat_weight;
  int val_weight;
  bool grey_rule;
};

struct color_cache_entry_t {
  uint8_t r, g, b;
  uint32_t color;
};

extern rgb_t pals[2][256];
extern color_cache_state_t color_cache_state;
extern color_cache_entry_t color_cache[64];

// Pixel values: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
static inline uint32_t pixel_rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

class Colorspace {
public:
  uint32_t fromIndexed(uint32_t n) const;
  uint32_t colorFromRgb(uint8_t r, uint8_t g, uint8_t b) const { return pixel_rgba(r, g, b, 255); }
  uint32_t colorFromRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
    return pixel_rgba(r, g, b, a);
  }
  uint32_t indexedColorFromRgb(uint8_t r, uint8_t g, uint8_t b);
  uint32_t indexedColorFromRgbSlow(uint8_t r, uint8_t g, uint8_t b);
  void setColorConversion(int palette, int hue_weight, int sat_weight, int val_weight,
                          bool grey_rule);
  static const uint8_t *paletteData(int space);

  int colorSpace() const { return m_color_space; }
  void setColorSpace(int cs) { m_color_space = (uint8_t)cs; }

private:
  uint8_t m_color_space = CS_TRUECOLOR;
};

extern Colorspace csp;
