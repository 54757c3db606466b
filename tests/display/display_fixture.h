// Video memory of a given mode without a window, and helpers to read and
// compare it.
#pragma once
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>
#include "sdl/sdlgfx.h"

class VideoMemory : public ::testing::Test {
protected:
  // Mode 12, 320 x 240: video memory is 320 x 480.
  void useMode(int index) {
    ASSERT_TRUE(disp.prepareMode(index));
    clear(0);
  }
  void SetUp() override { useMode(11); }

  static void clear(uint32_t v) {
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++)
        at(x, y) = v;
  }
  static uint32_t &at(int x, int y) { return disp.pixels()[(size_t)y * disp.pitch() + x]; }

  // Coordinates of every pixel that has value v.
  static std::set<std::pair<int, int>> pixelsOf(uint32_t v) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++)
        if (at(x, y) == v)
          out.insert({x, y});
    return out;
  }
  static size_t countOf(uint32_t v) { return pixelsOf(v).size(); }

  static std::vector<uint32_t> snapshot() {
    std::vector<uint32_t> out;
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++)
        out.push_back(at(x, y));
    return out;
  }
};
