/*
 * Hands out rectangles in the off-screen rows of video memory, switches colour spaces and fills
 * rectangles. The packer counts rows from the top of the off-screen area, callers from the top of
 * the visible screen, so allocBacking adds m_height and freeBacking subtracts it.
 */
#include "video.h"
#include "colorspace.h"
#include "disp_gfx.h"
#include "error.h"

std::atomic<int> poll_counter{20};

void Video::reset() {
  m_packer.Init(m_width, m_last_line - m_height);
}

bool Video::allocBacking(int w, int h, int &x, int &y) {
  if (w <= 0 || h <= 0)
    return false;
  Rect r = m_packer.Insert(w, h, false, GuillotinePacker::RectBestAreaFit,
                           GuillotinePacker::SplitNarrowLeftoverOrMinimizeArea);
  if (r.height == 0)
    return false;
  x = r.x;
  // With 240 visible rows, packer row 10 becomes row 250.
  y = r.y + m_height;
  return true;
}

void Video::freeBacking(int x, int y, int w, int h) {
  Rect r{x, y - m_height, w, h};
  Rect bin{0, 0, m_packer.binWidth(), m_packer.binHeight()};
  // A rectangle that was never handed out would break the free list's
  // promise of disjoint rectangles inside the bin.
  if (w <= 0 || h <= 0 || !IsContainedIn(r, bin))
    return;
  m_packer.Free(r, true);
}

void Video::setColorSpace(int cs) {
  if (cs < 0 || cs > 2) {
    E_VALUE(0, 2);
    return;
  }
  if (cs == 1)
    csp.setColorConversion(1, 7, 4, 7, true);
  else if (cs == 0)
    csp.setColorConversion(0, 7, 3, 6, true);
  csp.setColorSpace(cs);
}

void Video::fillRect(int x1, int y1, int x2, int y2, uint32_t color) {
  // Subtracting as unsigned avoids signed overflow, which is undefined, for extreme coordinates.
  Graphics::drawRect(x1, y1, (int)((unsigned)x2 - (unsigned)x1), (int)((unsigned)y2 - (unsigned)y1),
                     color, color);
}
