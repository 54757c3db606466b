// Video memory of mode 12 (320 x 240) with the engine reset, composed
// headless, and helpers to paint patterns and read the composed picture.
#pragma once
#include <gtest/gtest.h>
#include "display_fixture.h"
#include "error.h"
#include "graphics/qv_bg.h"

// Pixel (x, y) of video memory.
inline uint32_t &vram(int x, int y) { return disp.pixels()[(size_t)y * disp.pitch() + x]; }

class Engine : public VideoMemory {
protected:
  void SetUp() override {
    VideoMemory::SetUp();
    disp.reset();
    // An opaque screen: blending keeps the screen's alpha.
    fill(0, 0, disp.width(), disp.height(), 0xFF000000);
    disp.setFrameskip(0);
    err = 0;
    err_expected = nullptr;
  }
  void TearDown() override {
    disp.reset();
    err = 0;
  }
  // Composes whatever the flags say, as the render thread would.
  static void compose() {
    disp.setBgModified();
    disp.compose();
  }
  static uint32_t shown(int x, int y) {
    SDL_Surface *c = disp.composition();
    return ((uint32_t *)c->pixels)[(size_t)y * (c->pitch / 4) + x];
  }
  static void fill(int x, int y, int w, int h, uint32_t v) {
    for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++)
        at(x + i, y + j) = v;
  }
};

// Opaque pixel values used by the tests.
constexpr uint32_t RED = 0xFF0000FF, GREEN = 0xFF00FF00, BLUE = 0xFFFF0000, WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;
