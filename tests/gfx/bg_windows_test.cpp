// Background windows that give the prompt the last five text lines after
// an error, and get them back when the program continues.
#include "gfx_fixture.h"
#include "graphics/bg_windows.h"
#include "screen/tvutil.h"
#include "session.h"

class Windows : public Engine {
protected:
  void SetUp() override {
    Engine::SetUp();
    tv_init();  // 8 x 8 cells: 40 x 30 on 320 x 240
    tv_window_reset();
    restore_bgs = restore_text_window = false;
    for (int i = 0; i < 16; i++)
      bg_windows_forget(i);
  }
};

TEST_F(Windows, FullScreenLayerShrinksAndComesBack) {
  ASSERT_EQ(30, tv_get_cheight());
  qv_bg_set_size(0, 40, 30);
  qv_bg_enable(0);
  qv_bg_set_size(1, 40, 30);
  qv_bg_set_window(1, 0, 210, 320, 30);  // wholly in the last five lines
  qv_bg_enable(1);
  qv_bg_set_size(2, 40, 30);
  qv_bg_set_window(2, 0, 0, 320, 100);  // ends above them
  qv_bg_enable(2);
  resize_windows();
  EXPECT_EQ(200, qv_bg_win_height(0));  // (30 - 5) x 8
  EXPECT_EQ(0, qv_bg_enabled(1));
  EXPECT_EQ(100, qv_bg_win_height(2));
  int x, y, w, h;
  tv_window_get(&x, &y, &w, &h);
  EXPECT_EQ(0, x);
  EXPECT_EQ(25, y);
  EXPECT_EQ(40, w);
  EXPECT_EQ(5, h);
  // A second shrink does nothing.
  resize_windows();
  EXPECT_EQ(200, qv_bg_win_height(0));
  restore_windows();
  EXPECT_EQ(240, qv_bg_win_height(0));
  EXPECT_EQ(1, qv_bg_enabled(1));
  tv_window_get(&x, &y, &w, &h);
  EXPECT_EQ(0, y);
  EXPECT_EQ(30, h);
}

TEST_F(Windows, NothingShrinksWithoutAFullTextWindowOrALayerInTheWay) {
  qv_bg_set_size(0, 40, 30);
  qv_bg_set_window(0, 0, 0, 320, 50);
  qv_bg_enable(0);
  resize_windows();
  EXPECT_FALSE(restore_text_window);
  tv_window_set(0, 0, 20, 20);
  qv_bg_set_window(0, 0, 0, 320, 240);
  resize_windows();
  EXPECT_EQ(240, qv_bg_win_height(0));
  EXPECT_FALSE(restore_bgs);
}

// A layer that BG n touched after the shrink is left as it is then.
TEST_F(Windows, BgStatementForgetsTheLayer) {
  Session s;
  qv_bg_set_size(3, 40, 30);
  qv_bg_set_window(3, 0, 220, 320, 20);
  qv_bg_enable(3);
  resize_windows();
  EXPECT_EQ(0, qv_bg_enabled(3));
  s.run("BG 3 PRIO 1");
  restore_windows();
  EXPECT_EQ(0, qv_bg_enabled(3));
}

TEST_F(Windows, OutOfMemoryReportFreesSpritesAndBackgrounds) {
  Session s;
  qv_bg_set_size(0, 40, 30);
  qv_sprite_enable(5);
  err = ERR_OOM;
  s.b->error(1);
  EXPECT_EQ(nullptr, qv_bg_get_tiles(0));
  EXPECT_EQ(0, qv_sprite_enabled(5));
}
