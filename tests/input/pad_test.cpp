#include "input_fixture.h"
#include "events_trap.h"
#include "screen/qv_input.h"
#include "session.h"

namespace {

TEST_F(Pads, KeyboardGivesThePadBitsOfItsCursorPad) {
  struct { int scancode; uint32_t bit; } cases[] = {
    {80, PAD_LEFT}, {82, PAD_UP}, {79, PAD_RIGHT}, {81, PAD_DOWN}, {40, PAD_START},
    {43, PAD_SELECT}, {29, PAD_X}, {27, PAD_A}, {22, PAD_B}, {4, PAD_Y},
  };
  for (auto c : cases) {
    hold_key(c.scancode);
    EXPECT_EQ(cursor_pad_state(), c.bit) << c.scancode;
    EXPECT_EQ(qv_pad_state(PAD_KEYBOARD), c.bit) << c.scancode;
    hold_key(c.scancode, false);
  }
  hold_key(5);  // B on the keyboard is no pad key
  EXPECT_EQ(cursor_pad_state(), 0u);
}

TEST_F(Pads, PadNumbersChooseTheSources) {
  hold_key(40);  // Return
  hold_key(80);  // cursor left
  EXPECT_EQ(qv_pad_state(0), 0x11u);
  EXPECT_EQ(qv_pad_state(1), 0x11u);
  EXPECT_EQ(qv_pad_state(2), 0u);
  EXPECT_EQ(qv_pad_state(3), 0u);
  EXPECT_EQ(qv_pad_state(-1), 0u);
}

TEST_F(Pads, ControllerButtonsAndStick) {
  VirtualPad pad;
  pad.plug();
  ASSERT_EQ(Joystick::controllers.size(), 1u);
  struct { SDL_GameControllerButton b; uint32_t bit; } buttons[] = {
    {SDL_CONTROLLER_BUTTON_A, PAD_A}, {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X}, {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_SELECT}, {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_L}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_R},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LSTICK}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RSTICK},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_GUIDE, 0},
  };
  for (auto c : buttons) {
    pad.button(c.b, true);
    EXPECT_EQ(qv_pad_state(PAD_CONTROLLERS), c.bit) << c.b;
    pad.button(c.b, false);
    EXPECT_EQ(qv_pad_state(PAD_CONTROLLERS), 0u) << c.b;
  }
  struct { int axis, value; uint32_t bit; } sticks[] = {
    {0, -16384, 0}, {0, -16385, PAD_LEFT}, {0, 16384, 0}, {0, 16385, PAD_RIGHT},
    {1, -16384, 0}, {1, -16385, PAD_UP}, {1, 16384, 0}, {1, 16385, PAD_DOWN},
  };
  for (auto c : sticks) {
    pad.axis(c.axis, c.value);
    EXPECT_EQ(qv_pad_state(PAD_CONTROLLERS), c.bit) << c.axis << " " << c.value;
    pad.axis(c.axis, 0);
  }
}

// The mask follows events: a change without one is not seen until the next.
TEST_F(Pads, MaskIsRecomputedOnlyAfterControllerEvents) {
  VirtualPad pad;
  pad.plug();
  pad.button(SDL_CONTROLLER_BUTTON_A, true, false);
  EXPECT_EQ(joy.read(), 0u);
  pad.changed(true);
  EXPECT_EQ(joy.read(), PAD_A);
  pad.button(SDL_CONTROLLER_BUTTON_A, false, false);
  EXPECT_EQ(joy.read(), PAD_A);
}

TEST_F(Pads, ControllersMergeAndLeave) {
  VirtualPad one, two;
  one.plug();
  two.plug();
  one.button(SDL_CONTROLLER_BUTTON_A, true);
  two.button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(qv_pad_state(PAD_CONTROLLERS), 0x600u);
  hold_key(40);
  EXPECT_EQ(qv_pad_state(PAD_BOTH), 0x610u);
  two.unplug();
  EXPECT_EQ(qv_pad_state(PAD_CONTROLLERS), 0x200u);
  EXPECT_EQ(Joystick::controllers.size(), 1u);
  // An added event repeated for an open controller does not count it twice.
  queue_controller(SDL_CONTROLLERDEVICEADDED, one.index);
  joy.read();
  EXPECT_EQ(Joystick::controllers.size(), 1u);
}

// PAD with an edge mode: the bits pressed since the last look, RET(0) the
// bits released, RET(1) the state.
TEST_F(Pads, PadEdgeMode) {
  Session s;
  event_pad_last[0] = 0;
  hold_key(27);  // X: pad button A
  EXPECT_EQ(s.run("PRINT PAD(0, 1);\" \";RET(1)"), "512 512\nOK\n");
  EXPECT_EQ(s.run("PRINT PAD(0, 1)"), "0\nOK\n");
  hold_key(27, false);
  EXPECT_EQ(s.run("PRINT PAD(0, 1);\" \";RET(0);\" \";RET(1)"), "0 512 0\nOK\n");
  hold_key(27);
  EXPECT_EQ(s.run("PRINT PAD(0);\" \";PAD(1);\" \";PAD(2)"), "512 512 0\nOK\n");
}

TEST_F(Pads, PadErrors) {
  Session s;
  struct { const char *line, *out; } cases[] = {
    {"PRINT PAD(3)", "\nIllegal value (from 0 to 2)\nOK\n"},
    {"PRINT PAD(0, 4)", "\nIllegal value (from 0 to 3)\nOK\n"},
    {"PRINT PAD(-1, 1)", "\nIllegal value (from 0 to 2)\nOK\n"},
    {"PRINT PAD 0", "\n'(' or ')' expected\nOK\n"},
    {"PRINT PAD(0", "\n'(' or ')' expected\nOK\n"},
  };
  for (auto c : cases) EXPECT_EQ(s.run(c.line), c.out) << c.line;
}

// A console whose line ends stand for frames: at each one the held keys
// follow a script and the pad event source looks at the pads.
struct PadEventConsole : TextBufferConsole {
  PadEventConsole() : TextBufferConsole(nullptr) {}
  std::vector<int> script;  // per line end: scancode to hold (+) or release (-), 0 none
  size_t step = 0;
  void newLine() override {
    TextBufferConsole::newLine();
    if (step < script.size()) {
      int k = script[step++];
      if (k) hold_key(k > 0 ? k : -k, k > 0);
    }
    if (bc && event_pad_enabled) bc->event_handle_pad();
  }
};

struct PadSession : Session {
  PadEventConsole screen2;
  PadSession() { con = &screen2; }
  std::string run(const std::string &text) {
    screen2.cls();
    typeAll(text);
    return screen2.text();
  }
};

const char *const on_pad_program =
    "10 ON PAD(%d) CALL P\n20 PRINT \"a\"\n30 PRINT \"b\"\n40 PRINT \"c\"\n50 END\n"
    "60 PROC P(N,C)\n70 PRINT \"<\";@N;\" \";@C;\">\";\n80 RETURN";

std::string on_pad(int pad) {
  char text[256];
  snprintf(text, sizeof text, on_pad_program, pad);
  return text;
}

// Pressing X (pad button A) calls the procedure with (0, 512); releasing
// it calls it again with the same bits.
TEST_F(Pads, OnPadCallsOnEachChange) {
  PadSession s;
  s.typeAll(on_pad(0));
  s.screen2.script = {27, 0, -27};
  EXPECT_EQ(s.run("RUN"), "a\n<0 512>b\nc\n<0 512>OK\n");
}

// Only armed pads are looked at: the keyboard is no controller.
TEST_F(Pads, OnPadForControllersIgnoresTheKeyboard) {
  PadSession s;
  s.typeAll(on_pad(2));
  s.screen2.script = {27, 0, -27};
  EXPECT_EQ(s.run("RUN"), "a\nb\nc\nOK\n");
}

// With several armed pads that changed, one call per frame: the first pad.
TEST_F(Pads, OnPadCallsOnePadPerFrame) {
  PadSession s;
  s.typeAll(on_pad(1));
  s.type("15 ON PAD(0) CALL P");
  s.screen2.script = {27};
  EXPECT_EQ(s.run("RUN"), "a\n<0 512>b\n<1 512>c\nOK\n");
}

}  // namespace

#include "events.h"
#include "screen_fixture.h"

namespace {

// The render thread's frame counter, advanced by hand.
struct FrameCounter : Video {
  static void next() { (disp.*(&FrameCounter::m_frame))++; }
};

class PadHeartbeat : public TextScreen {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0);
    TextScreen::SetUp();
    release_all_keys();
    for (int32_t &p : event_pad_last) p = 0;
    event_pad_enabled = 1;
    for (int32_t &p : event_pad_proc_idx) p = (int32_t)NO_PROC;
    event_pad_proc_idx[1] = 0;
  }
  void TearDown() override {
    event_pad_enabled = 0;
    event_pad_proc_idx[1] = (int32_t)NO_PROC;
    release_all_keys();
    err = 0;
    TextScreen::TearDown();
  }
};

// The heartbeat looks at the pads once per frame, and not while a module's
// keyword handler runs.
TEST_F(PadHeartbeat, PadsAreLookedAtOncePerFrame) {
  process_events();  // takes up a frame left from before
  // A host poll may reset the held keys: the key is held again before each
  // frame, and the frame pass polls only after looking at the pads.
  poll_counter = 1000;
  hold_key(27);
  FrameCounter::next();
  bc->in_module_call = 1;
  process_events();
  EXPECT_EQ(event_pad_last[1], 0);
  bc->in_module_call = 0;
  hold_key(27);
  FrameCounter::next();
  process_events();
  EXPECT_EQ(event_pad_last[1], 0x200);
  event_pad_last[1] = 0;
  process_events();  // the same frame: no second look
  EXPECT_EQ(event_pad_last[1], 0);
  event_pad_enabled = 0;
  FrameCounter::next();
  process_events();
  EXPECT_EQ(event_pad_last[1], 0);
}

}  // namespace
