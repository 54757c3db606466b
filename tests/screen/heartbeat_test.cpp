#include "events.h"
#include "screen_fixture.h"
#include "sdl/TKeyboard.h"

namespace {

SDL_KeyboardEvent key_event_for(int scancode, bool press) {
  SDL_KeyboardEvent ev{};
  ev.type = press ? SDL_KEYDOWN : SDL_KEYUP;
  ev.state = press ? SDL_PRESSED : SDL_RELEASED;
  ev.keysym.scancode = (SDL_Scancode)scancode;
  return ev;
}

// The render thread's frame counter, advanced by hand.
struct FrameCounter : Video {
  static void next() { (disp.*(&FrameCounter::m_frame))++; }
};

// The screen console with a host poll that can be watched, and that presses
// Ctrl-C after a given number of polls.
struct WatchedConsole : ScreenConsole {
  int polls = 0;
  int break_at = -1;
  void poll() override {
    if (++polls == break_at) ps2_inject(3);
  }
};

class Heartbeat : public TextScreen {
protected:
  void SetUp() override {
    TextScreen::SetUp();
    con = &watched;
  }
  // Everything on the screen, row by row.
  static std::string screen() {
    std::string s;
    for (int y = 0; y < sc0.getHeight(); y++) s += row(y) + "\n";
    return s;
  }
  void type(const char *line) {
    snprintf(lbuf, sizeof lbuf, "%s", line);
    b->enterLine();
  }
  WatchedConsole watched;
};

TEST_F(Heartbeat, OneFramePassPerDisplayedFrame) {
  process_events();
  int polls = watched.polls;
  FrameCounter::next();
  event_profile[6] = 0;
  process_events();
  EXPECT_EQ(last_frame, disp.frame());
  EXPECT_EQ(watched.polls, polls + 1);  // the host is polled once more
  EXPECT_NE(event_profile[6], 0u);
  process_events();  // the same frame: no second pass
  EXPECT_EQ(watched.polls, polls + 1);
}

TEST_F(Heartbeat, TheCursorBlinksFromTheFramePass) {
  sc0.show_curs(true);
  uint8_t shown = sc0.getFlags() & TS_CURSOR_SHOWN;
  for (int i = 0; i < 32; i++) {
    FrameCounter::next();
    process_events();
  }
  EXPECT_NE(sc0.getFlags() & TS_CURSOR_SHOWN, shown);
}

TEST_F(Heartbeat, AWaitOfNothingRunsNoHeartbeat) {
  FrameCounter::next();
  qv_wait(0);
  EXPECT_NE(last_frame, disp.frame());
  process_events();
}

TEST_F(Heartbeat, WaitEndsOnBreak) {
  ASSERT_TRUE(ps2_inject(3));
  qv_wait(1000000);
  EXPECT_EQ(err, ERR_CTR_C);
  EXPECT_EQ(qv_process_events_check(), 0);
  err = 0;
}

TEST_F(Heartbeat, CtrlCBreaksARunningProgramAndContResumes) {
  store("10 I=I+1");
  store("20 GOTO 10");
  store("30 ERROR 5");
  watched.break_at = watched.polls + 3;
  type("RUN");
  EXPECT_NE(screen().find("Break in "), std::string::npos) << screen();
  double first = b->nvar.var[0];
  EXPECT_GT(first, 0);
  watched.break_at = watched.polls + 3;
  type("CONT");
  EXPECT_GT(b->nvar.var[0], first);
  // CONT after a program stopped with another error cannot continue.
  sc0.cls();
  sc0.locate(0, 0);
  type("GOTO 30");
  type("CONT");
  EXPECT_NE(screen().find("Can't continue"), std::string::npos) << screen();
}

TEST_F(Heartbeat, AFloodOfKeysWhileAProgramRunsKeepsEveryKeyInOrder) {
  store("10 FOR I=1 TO 300");
  store("20 NEXT");
  std::u16string typed;
  for (int i = 0; i < 200; i++) {
    int letter = i % 26;
    TKeyboard::push(key_event_for(SDL_SCANCODE_A + letter, true));
    TKeyboard::push(key_event_for(SDL_SCANCODE_A + letter, false));
    typed += (char16_t)('a' + letter);
  }
  type("RUN");
  std::u16string got;
  while (uint16_t k = ps2read()) got += (char16_t)k;
  EXPECT_EQ(got, typed);
}

}  // namespace
