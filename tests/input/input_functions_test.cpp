/*
 * Checks the BASIC input functions by putting keys into the queue, marking keys as held or filling
 * the mouse record, then running lines in a Session and comparing the printed text. Some tests
 * call the qv_ functions directly to see the error code or to pass arguments that BASIC rejects.
 * The key queue, mouse record and err are global, so the fixture clears them around the tests.
 */
#include "input_fixture.h"
#include "console.h"
#include "screen/ps22tty.h"
#include "screen/qv_input.h"
#include "session.h"

namespace {

class InputFunctions : public Pads {
protected:
  void SetUp() override {
    Pads::SetUp();
    // ps2read gives 0 once the queue is empty, which ends the loop.
    while (ps2read()) {}
    mouse = mouse_record{};
  }
  void TearDown() override {
    while (ps2read()) {}
    err = 0;
    Pads::TearDown();
  }
};

TEST_F(InputFunctions, InkeyTakesWaitingKeysInOrder) {
  Session s;
  ASSERT_TRUE(ps2_inject('a'));
  ASSERT_TRUE(ps2_inject(CK_UP));
  // CK_UP is 385; the third read finds the queue empty and gives 0.
  EXPECT_EQ(s.run("PRINT INKEY;\" \";INKEY();\" \";INKEY"), "97 385 0\nOK\n");
}

// Codes of 256 and more come as two bytes, the high one first.
TEST_F(InputFunctions, InkeyStringBytes) {
  Session s;
  ASSERT_TRUE(ps2_inject(395));
  ASSERT_TRUE(ps2_inject('Z'));
  // 395 is 0x18B, so the string has two bytes and the first is 1.
  EXPECT_EQ(s.run("A$=INKEY$:PRINT BLEN(A$);\" \";HEX$(ASC(LEFT$(A$,1)))"), "2 1\nOK\n");
  EXPECT_EQ(s.run("A$=INKEY$:PRINT A$;\" \";BLEN(A$)"), "Z 1\nOK\n");
  EXPECT_EQ(s.run("A$=INKEY$():PRINT BLEN(A$)"), "0\nOK\n");
}

// Ctrl-C comes back as 3 and raises Break at once.
TEST_F(InputFunctions, InkeyOfCtrlCBreaks) {
  ASSERT_TRUE(ps2_inject(3));
  err = 0;
  EXPECT_EQ(qv_inkey(), 3);
  EXPECT_EQ(err, ERR_CTR_C);
  err = 0;
  EXPECT_EQ(qv_inkey(), 0);
}

// A console that presses Ctrl-C at its first host poll.
struct CtrlCConsole : TextBufferConsole {
  CtrlCConsole() : TextBufferConsole(nullptr) {}
  bool pressed = false;
  void poll() override {
    // The flag stays false until the queue accepts the key, so a refused injection is tried again
    // at the next poll.
    if (!pressed) pressed = ps2_inject(3);
  }
};

// A program that polls INKEY stops with Break at one press of Ctrl-C.
TEST_F(InputFunctions, CtrlCStopsAProgramPollingInkey) {
  Session s;
  CtrlCConsole console;
  con = &console;
  s.typeAll("10 K=INKEY\n20 IF K=0 THEN 10\n30 PRINT \"key\";K");
  s.type("RUN");
  EXPECT_EQ(console.text().substr(0, 8), "Break in");
  EXPECT_TRUE(console.pressed);
  EXPECT_EQ(ps2read(), 0);
  // The local console is destroyed before the session, so con must stop pointing at it first.
  con = &s.screen;
}

TEST_F(InputFunctions, KeyState) {
  Session s;
  hold_key(4);  // A, keyboard key code 65
  EXPECT_EQ(s.run("PRINT KEY(65);\" \";KEY(66)"), "1 0\nOK\n");
  EXPECT_EQ(s.run("PRINT KEY(256)"), "\nIllegal value (from 0 to 255)\nOK\n");
  EXPECT_EQ(s.run("PRINT KEY 65"), "\n'(' or ')' expected\nOK\n");
  err = 0;
  EXPECT_EQ(qv_key_state(-1), -1);
  EXPECT_EQ(err, ERR_VALUE);
}

TEST_F(InputFunctions, DirectionConstants) {
  // Each direction is a separate bit, so they can be combined.
  Session s;
  EXPECT_EQ(s.run("PRINT UP;\" \";DOWN;\" \";LEFT;\" \";RIGHT"), "8 2 1 4\nOK\n");
}

TEST_F(InputFunctions, MouseFunctions) {
  Session s;
  mouse.abs_x = 12.75;
  mouse.abs_y = 7.5;
  mouse.rel_x = 3.5;
  mouse.rel_y = -2;
  mouse.buttons = 0x5;
  EXPECT_EQ(s.run("PRINT MOUSEX;\" \";MOUSEY"), "12 7\nOK\n");
  // Reading a movement clears it, and each axis on its own: the second pair gives 0.
  EXPECT_EQ(s.run("PRINT MOUSEDX;\" \";MOUSEDY;\" \";MOUSEDX;\" \";MOUSEDY"), "3.5 -2 0 0\nOK\n");
  // 0x5 has bits 0 and 2 set, which BASIC counts as buttons 1 and 3.
  EXPECT_EQ(s.run("PRINT MOUSEBUTTON(1);\" \";MOUSEBUTTON(2);\" \";MOUSEBUTTON(3);\" \";MOUSEBUTTON(32)"),
            "1 0 1 0\nOK\n");
  EXPECT_EQ(s.run("PRINT MOUSEBUTTON(0)"), "\nIllegal value (from 1 to 32)\nOK\n");
  EXPECT_EQ(s.run("PRINT MOUSEBUTTON(33)"), "\nIllegal value (from 1 to 32)\nOK\n");
  EXPECT_EQ(s.run("PRINT MOUSEWHEEL"), "0\nOK\n");
  EXPECT_EQ(qv_mouse_buttons(), 5);
  // This function counts from 0, unlike MOUSEBUTTON: 34 modulo 32 is 2, and bit 2 is set.
  EXPECT_EQ(qv_mouse_button(34), 1);  // taken modulo 32: button 3
  qv_mouse_warp(100, 50);
  EXPECT_EQ(qv_mouse_abs_x(), 100);
  EXPECT_EQ(qv_mouse_abs_y(), 50);
  mouse.wheel = 2;
  EXPECT_EQ(qv_mouse_wheel(), 2);
  EXPECT_EQ(qv_mouse_wheel(), 0);
}

// Holding a pad input at start skips autoexec.bas.
TEST_F(InputFunctions, PadHeldAtStart) {
  EXPECT_FALSE(pad_held_at_start());
  hold_key(43);  // Tab: select
  EXPECT_TRUE(pad_held_at_start());
}

}  // namespace
