// Keys typed into a real window (under Xvfb, with xdotool) reach the console
// as the codes of the US layout. Run through xvfb-run by ctest.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "needs.h"
#include "screen/ps22tty.h"
#include "sdl/TKeyboard.h"
#include "sdl/host.h"

namespace {

class RealWindow : public ::testing::Test {
protected:
  static SDL_Window *window;
  static unsigned long xid;

  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("keys", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    xid = (unsigned long)info.info.x11.window;
  }
  static void TearDownTestSuite() {
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void SetUp() override {
    QV_NEEDS(window, "a window of the X server");
    setenv("QUORVEL_ROOT", QV_SOURCE_DIR, 1);
    setupPS2(1);
    flgKana = KANA_OFF;
    pump_until([] { return false; }, 20);
    TKeyboard::clearQueue();
  }

  static void xdotool(const std::string &args) {
    std::string cmd = "xdotool windowfocus --sync " + std::to_string(xid) + " " + args;
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
  }
  // Pumps host events until done() holds; the bound only keeps a broken X
  // server from hanging the test.
  template <class F>
  static void pump_until(F done, int rounds = 2000) {
    for (int i = 0; i < rounds && !done(); i++) {
      platform_process_events();
      SDL_Delay(2);
    }
    platform_process_events();
  }
  static std::function<bool()> events(size_t n) {
    return [n] { return TKeyboard::queued() >= n; };
  }
  static std::vector<uint16_t> read_all() {
    std::vector<uint16_t> codes;
    while (ps2available())
      if (uint16_t k = ps2read()) codes.push_back(k);
    return codes;
  }
};
SDL_Window *RealWindow::window;
unsigned long RealWindow::xid;

TEST_F(RealWindow, TypedLineArrivesInOrder) {
  xdotool("type --delay 5 '10 SPRINT 6*7'");
  xdotool("key Return");
  pump_until(events(28));
  std::vector<uint16_t> expected;
  for (char c : std::string("10 SPRINT 6*7\r")) expected.push_back((uint8_t)c);
  EXPECT_EQ(read_all(), expected);
}

TEST_F(RealWindow, SpecialKeysAndCtrl) {
  xdotool("key Escape F1 Up shift+Up Delete BackSpace Tab ctrl+c");
  pump_until(events(18));
  // The run loop's peek sees the Ctrl-C behind the other keys and takes it;
  // the rest keep their order.
  EXPECT_EQ(ps2peek(), CK_CTRL_C);
  EXPECT_EQ(ps2read(), CK_CTRL_C);
  std::vector<uint16_t> expected = {27, CK_F1, CK_UP, CK_SHIFT_UP, CK_DELETE, 8, 9};
  EXPECT_EQ(read_all(), expected);
}

TEST_F(RealWindow, GermanLayoutWithAltGrAndDeadKey) {
  setupPS2(2);
  // Keys by position: the US y, minus and equals keys are z, ß and the dead
  // acute of a German keyboard.
  xdotool("key y minus equal e keydown Alt_R key q keyup Alt_R");
  pump_until(events(12));
  std::vector<uint16_t> expected = {'z', 0xDF, 0xE9, '@'};
  EXPECT_EQ(read_all(), expected);
}

TEST_F(RealWindow, HeldKeyIsSeenByState) {
  xdotool("keydown shift");
  pump_until([] { return TKeyboard::state(2); });
  EXPECT_TRUE(TKeyboard::state(2));  // left Shift
  xdotool("keyup shift");
  pump_until([] { return !TKeyboard::state(2); });
  EXPECT_FALSE(TKeyboard::state(2));
}

}  // namespace
