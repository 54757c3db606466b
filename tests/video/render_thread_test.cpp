// VSYNC and SCREEN against the render thread that the dummy driver runs.
#include <gtest/gtest.h>
#include "error.h"
#include "graphics/qv_video.h"
#include "screen/ps22tty.h"
#include "screen/qv_conio.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"
#include "sdl/sdlgfx.h"

namespace {

TEST(RenderThread, VsyncWaitsForFramesScreenForTheMode) {
  disp.init(nullptr);
  disp.begin(false, false, false, 14);
  setupPS2(1);
  uint32_t f0 = qv_frame();
  uint32_t f1 = qv_vsync(0);
  EXPECT_GE(f1, f0 + 1);
  uint32_t f2 = qv_vsync(f1 + 5);
  EXPECT_GE(f2, f1 + 5);
  // A target already passed returns at once.
  EXPECT_GE(qv_vsync(1), f2);
  // Each frame ends the interpreter's poll count, so that the statement
  // loop's next boundary sees it.
  poll_counter = 1000;
  for (uint32_t f = disp.frame(); disp.frame() < f + 2;) SDL_Delay(1);
  EXPECT_EQ(poll_counter.load(), 0);
  // SCREEN waits for the render thread to take the mode.
  ASSERT_EQ(qv_screen(11), 0);
  EXPECT_EQ(disp.currentMode(), 11u);
  EXPECT_EQ(qv_psize_width(), 320);
  EXPECT_EQ(qv_csize_width(), 320 / f_width);
  EXPECT_GT(tv_font_count(), 0);
  ASSERT_EQ(qv_screen(11), 0);
  EXPECT_EQ(disp.currentMode(), 11u);
  EXPECT_EQ(qv_screen(20), -1);
  err = 0;
  // Ctrl-C ends a wait that would last for hours.
  ASSERT_TRUE(ps2_inject(3));
  EXPECT_EQ(qv_vsync(qv_frame() + 1000000), 1u);
  EXPECT_EQ(err, ERR_CTR_C);
  err = 0;
  disp.end();
  // Without a renderer nothing counts frames, so nothing is waited for.
  EXPECT_EQ(qv_vsync(qv_frame() + 10), qv_frame());
}

}  // namespace
