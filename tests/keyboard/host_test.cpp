// The event pump: SDL events into the key queue, controller queue and mouse record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "sdl/TKeyboard.h"
#include "sdl/host.h"

namespace {

// Pushes synthetic events into SDL's own queue, pumps them with platform_process_events and checks
// where they arrive: key words in TKeyboard's queue, controller events in controller_events,
// pointer data in mouse. SDL is started once for the suite. Those destinations outlive a test, so
// SetUp first pumps leftover events and only then clears what they produced.
class EventPump : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    platform_process_events();
    TKeyboard::clearQueue();
    controller_events.clear();
    mouse = {};
  }
  static void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
};

TEST_F(EventPump, KeysGoToTheRawQueueInOrder) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.type = SDL_KEYDOWN;
  ev.key.keysym.scancode = SDL_SCANCODE_Q;
  push(ev);
  ev.type = ev.key.type = SDL_KEYUP;
  push(ev);
  ev.type = ev.key.type = SDL_KEYDOWN;
  ev.key.keysym.scancode = SDL_SCANCODE_W;
  push(ev);
  platform_process_events();
  EXPECT_EQ(TKeyboard::queued(), 3u);
  EXPECT_EQ(TKeyboard::read(), 'q');
  // The release keeps its place between the two presses; 0x10071 is the released flag 0x10000 plus
  // 'q' (0x71).
  EXPECT_EQ(TKeyboard::read(), 0x10071u);
  EXPECT_EQ(TKeyboard::read(), 'w');
}

TEST_F(EventPump, MouseMotionAndButtons) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = 10;
  ev.motion.y = 20;
  ev.motion.xrel = 3;
  ev.motion.yrel = -4;
  push(ev);
  ev.motion.x = 12;
  ev.motion.y = 21;
  ev.motion.xrel = 2;
  ev.motion.yrel = 1;
  push(ev);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = 3;
  push(b);
  b.button.button = 1;
  push(b);
  b.type = SDL_MOUSEBUTTONUP;
  push(b);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 5;
  push(w);
  platform_process_events();
  EXPECT_EQ(mouse.abs_x, 12);
  EXPECT_EQ(mouse.abs_y, 21);
  // Positions keep the last event's value, while relative motion adds up over the pump: 3 + 2 = 5
  // and -4 + 1 = -3.
  EXPECT_EQ(mouse.rel_x, 5);
  EXPECT_EQ(mouse.rel_y, -3);
  // Button n is bit n - 1: button 3 leaves 4 set, while button 1 sets and then clears bit 0.
  EXPECT_EQ(mouse.buttons, 4);
  EXPECT_EQ(mouse.wheel, 0);
}

TEST_F(EventPump, ControllerQueueIsBoundedButKeepsDeviceEvents) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  for (size_t i = 0; i < CONTROLLER_QUEUE_LIMIT + 100; i++) {
    push(axis);
    if (i % 500 == 0) platform_process_events();  // SDL's own queue is smaller
  }
  push(added);
  platform_process_events();
  // The axis events stop at the limit and the 100 extra ones are dropped, but the device event is
  // still appended, hence the one above the limit.
  EXPECT_EQ(controller_events.size(), CONTROLLER_QUEUE_LIMIT + 1);
  EXPECT_EQ(controller_events.front().type, (Uint32)SDL_CONTROLLERAXISMOTION);
  EXPECT_EQ(controller_events.back().type, (Uint32)SDL_CONTROLLERDEVICEADDED);
}

TEST_F(EventPump, ClosingTheWindowEndsWithStatusZeroAndKeepsWrittenData) {
  std::string path = ::testing::TempDir() + "qv_pump_quit.txt";
  remove(path.c_str());
  // The statement runs in a child process that never closes the file, so the text reaches the disk
  // only if the pump ends through a normal exit that flushes stdio.
  EXPECT_EXIT(
      {
        FILE *f = fopen(path.c_str(), "w");
        fputs("written before the window closed\n", f);  // still in the stream's buffer
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        platform_process_events();
        fputs("not reached\n", f);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "written before the window closed\n");
  remove(path.c_str());
}

}  // namespace
