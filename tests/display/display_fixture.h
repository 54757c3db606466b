// Video memory of a given mode without a window, and helpers to read and
// compare it.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <utility>
#include <vector>
#include "sdl/sdlgfx.h"

// Moves the pixels of a surface into a buffer with canary words before and
// after them (four rows' worth at either end) for the guard's lifetime, and back when it ends, so that a
// write past either end of the pixels shows in the plain build too (the
// sanitizer build's red zones see any access). The surface must outlive
// the guard and keep its size meanwhile (no mode change).
class GuardedPixels {
public:
  // Canary words alternate between an unlikely colour and opaque black,
  // the usual colour key, so that a pass which rewrites pixels in place
  // (making the key transparent) shows as well as a plain write.
  static uint32_t canary(size_t i) { return i & 1 ? 0xFF000000u : 0xA5C3E10Fu; }

  explicit GuardedPixels(SDL_Surface *s)
      : m_surface(s), m_own(s->pixels), m_flags(s->flags),
        m_words((size_t)s->pitch / 4 * s->h), m_guard(4 * ((size_t)s->pitch / 4)) {
    m_buffer.resize(m_words + 2 * m_guard);
    for (size_t i = 0; i < m_buffer.size(); i++)
      m_buffer[i] = canary(i);
    memcpy(&m_buffer[m_guard], m_own, m_words * 4);
    s->pixels = &m_buffer[m_guard];
    s->flags |= SDL_PREALLOC;  // SDL would free the buffer as its own
  }
  ~GuardedPixels() {
    memcpy(m_own, &m_buffer[m_guard], m_words * 4);
    m_surface->pixels = m_own;
    m_surface->flags = m_flags;
  }
  GuardedPixels(const GuardedPixels &) = delete;
  GuardedPixels &operator=(const GuardedPixels &) = delete;

  // Canary words before and after the pixels that something overwrote.
  size_t before() const { return damaged(0); }
  size_t after() const { return damaged(m_guard + m_words); }

private:
  size_t damaged(size_t from) const {
    size_t n = 0;
    for (size_t i = from; i < from + m_guard; i++)
      n += m_buffer[i] != canary(i);
    return n;
  }

  SDL_Surface *m_surface;
  void *m_own;
  uint32_t m_flags;
  size_t m_words, m_guard;
  std::vector<uint32_t> m_buffer;
};

// Both ends of a guarded surface intact.
#define EXPECT_CANARIES_INTACT(guard, what)                                           \
  do {                                                                              \
    EXPECT_EQ((guard).before(), 0u) << "words overwritten before " << (what);       \
    EXPECT_EQ((guard).after(), 0u) << "words overwritten after " << (what);         \
  } while (0)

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
