// Screen geometry, the frame counter and the allocator of off-screen video
// memory: the root of the display device.
#pragma once
#include <atomic>
#include <cstdint>
#include "GuillotinePacker.h"

// The interpreter's count of statements until it next looks for host
// events and other work that waits for a statement boundary (events.h).
// The render thread sets it to 0 (release) after each count of the frame
// counter, so that the next boundary sees the new frame; the interpreter's
// thread counts it down with a plain load and store, and a frame whose 0
// that store overwrites is seen when the count runs out.
extern std::atomic<int> poll_counter;

class Video {
public:
  virtual void reset();

  // Finds room for a w x h picture in the off-screen rows; x, y are written as
  // a position in video memory (y counts from the top of the visible screen).
  bool allocBacking(int w, int h, int &x, int &y);
  void freeBacking(int x, int y, int w, int h);
  void setColorSpace(int cs);
  // Fills (x1, y1) up to but excluding (x2, y2) with the pixel primitives.
  void fillRect(int x1, int y1, int x2, int y2, uint32_t color);

  uint32_t frame() const { return m_frame.load(std::memory_order_acquire); }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int lastLine() const { return (int)m_last_line; }
  uint16_t flags() const { return m_flags; }
  uint32_t frameskip() const { return m_frameskip.load(); }
  void setFrameskip(uint32_t n) { m_frameskip = n > 60 ? 60 : n; }
  void setBgModified() { m_bg_modified.store(true, std::memory_order_release); }
  bool bgModified() const { return m_bg_modified.load(std::memory_order_acquire); }
  GuillotinePacker &packer() { return m_packer; }

protected:
  // Written by the render thread only, read by the interpreter.
  std::atomic<uint32_t> m_frame{0};
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  uint16_t m_vert_border = 0;
  uint16_t m_horiz_border = 0;
  uint16_t m_flags = 0;
  uint32_t m_last_line = 0;  // total rows of video memory, 2 x height
  GuillotinePacker m_packer;
  std::atomic<uint32_t> m_frameskip{0};  // set by the interpreter, read by the compositor
  std::atomic<bool> m_bg_modified{false};
};
