#include <gtest/gtest.h>
#include <string>
#include "events_trap.h"
#include "program_cases.h"

namespace {

TEST(ErrorTrap, Programs) {
  const Case cases[] = {
    {"10 ON ERROR GOTO 100\n20 X=1/0\n30 PRINT 7:END\n100 PRINT RET(0);RET(1);RET(2):RESUME", "120-1\n7\nOK\n"},
    // A second error inside the handler ends the run with the usual report.
    {"10 ON ERROR GOTO 100\n20 X=1/0\n30 END\n100 Y=1/0",
     "Division by zero in 100\n100 Y=1/0\nOK       ^\n"},
    // The handler is the first line at or behind the number; past the end
    // a trapped error ends the run quietly.
    {"10 ON ERROR GOTO 55\n20 ERROR 5\n30 END\n50 PRINT 50\n60 PRINT 60:RESUME", "60\nOK\n"},
    {"10 ON ERROR GOTO 9999\n20 ERROR 5\n30 PRINT \"no\"", "OK\n"},
    {"10 ON ERROR GOTO &H\n20 ERROR 3:PRINT \"on\"\n30 END\n40 &H PRINT RET(0):RESUME", "3\non\nOK\n"},
    {"10 ON ERROR GOTO &NONE", "Undefined label in 10\n10 ON ERROR GOTO &NONE\nOK                    ^\n"},
    {"10 ON ERROR GOTO 100\n20 ON ERROR OFF\n30 ERROR 3\n100 PRINT \"no\"", "Overflow in 30\n30 ERROR 3\nOK        ^\n"},
    {"10 ON ERROR PRINT", "Syntax error in 10 (expected \"GOTO\")\n10 ON ERROR PRINT\nOK          ^\n"},
    {"10 RESUME", "Can't continue in 10\n10 RESUME\nOK       ^\n"},
    {"10 ERROR 0:PRINT \"zero\"", "zero\nOK\n"},
    {"10 ERROR 46", "Out of data in 10\n10 ERROR 46\nOK         ^\n"},
    // RESUME steps over whole tokens: the 13 bytes of the literal hold a
    // count word that equals the token of ':'.
    {"10 ON ERROR GOTO 100\n20 A$=CHR$(-1)+\"abcdefghijklm\":PRINT \"next\"\n30 END\n100 RESUME",
     "next\nOK\n"},
    {"10 ON ERROR GOTO 100\n20 X=ASC(\"\")+$D:PRINT \"next\"\n30 END\n100 RESUME", "next\nOK\n"},
    {"10 ON ERROR GOTO 100\n20 IF 1 THEN X=1/0 ELSE PRINT \"else\"\n30 PRINT \"30\":END\n100 RESUME",
     "30\nOK\n"},
  };
  expectAll(cases);
}

TEST(ErrorTrap, DirectResumeContinuesBehindTheFailedStatement) {
  Session s;
  s.typeAll("10 ON ERROR GOTO 100\n20 PRINT \"a\":X=1/0:PRINT \"b\"\n30 END\n100 END");
  EXPECT_EQ(s.run("RUN"), "a\nOK\n");
  EXPECT_EQ(s.run("RESUME"), "b\nOK\n");
  EXPECT_EQ(s.run("RESUME"), "Can't continue\nOK\n");
}

// A console on which every line end is followed by a Ctrl-C, as if typed
// while the program prints.
struct BreakingConsole : TextBufferConsole {
  BreakingConsole() : TextBufferConsole(nullptr) {}
  void newLine() override {
    TextBufferConsole::newLine();
    key_push(3);
  }
};

struct BreakSession : Session {
  BreakingConsole screen2;
  BreakSession() { con = &screen2; }
  ~BreakSession() { while (ps2read()) {} }
  std::string run(const std::string &text) {
    screen2.cls();
    typeAll(text);
    return screen2.text();
  }
};

// Break is trapped like any error, but a Ctrl-C while the handler of the
// last trapped one still runs (no RESUME yet), or within a second of it,
// stops the program as if nothing were armed, with CONT possible.
TEST(ErrorTrap, BreakFromTheKey) {
  const Case cases[] = {
    // The handler loops back into the program: the second Ctrl-C stops it
    // (before this mend the loop ran until the count ended it).
    {"10 ON ERROR GOTO 10\n20 N=N+1:IF N>3 THEN PRINT \"looped\";:END\n30 PRINT \"x\"\n40 GOTO 40",
     "x\nx\nBreak in 40\n40 GOTO 40\nOK\n"},
    // Handled and resumed: the program goes on; a second Ctrl-C within the
    // second stops it.
    {"10 ON ERROR GOTO 100\n20 PRINT \"a\"\n30 PRINT \"skipped\"\n40 PRINT \"c\"\n50 PRINT \"d\"\n60 END\n"
     "100 PRINT \"T\";RET(0);:ON ERROR GOTO 100:RESUME",
     "a\nT27c\nBreak in 50\n50 PRINT \"d\"\nOK\n"},
    // A second later it is trapped again.
    {"10 ON ERROR GOTO 100\n20 PRINT \"a\"\n30 PRINT \"skipped\"\n40 WAIT 1100:PRINT \"c\"\n50 PRINT \"d\";\n60 END\n"
     "100 PRINT \"T\";RET(0);:ON ERROR GOTO 100:RESUME",
     "a\nT27c\nT27OK\n"},
    // STOP is the program's own Break: trapped every time, however soon.
    {"10 ON ERROR GOTO 100\n20 STOP:STOP:STOP\n30 PRINT N;:END\n100 N=N+1:ON ERROR GOTO 100:RESUME",
     "3OK\n"},
  };
  for (const Case &c : cases) {
    BreakSession s;
    s.typeAll(c.prog);
    EXPECT_EQ(s.run("RUN"), c.out) << c.prog;
  }
  // CONT goes on where the program stopped; Ctrl-C stops it there again.
  BreakSession s;
  s.typeAll(cases[0].prog);
  s.run("RUN");
  // The keys that the report's line ends added are dropped first.
  while (ps2read()) {}
  key_push(3);
  EXPECT_EQ(s.run("CONT"), "Break in 40\n40 GOTO 40\nOK\n");
  // A new run starts afresh: the first Ctrl-C is trapped again.
  while (ps2read()) {}
  EXPECT_EQ(s.run("RUN"), "x\nx\nBreak in 40\n40 GOTO 40\nOK\n");
}

TEST(Events, OnStatementsArmAndDisarm) {
  Session s;
  s.typeAll("10 ON PAD(1) CALL P:ON PLAY(2) CALL Q:ON SPRITE CALL P\n20 END\n30 PROC P:RETURN\n40 PROC Q:RETURN");
  s.run("RUN");
  uint32_t p = (uint32_t)s.b->proc_names.assign("P", false);
  uint32_t q = (uint32_t)s.b->proc_names.assign("Q", false);
  EXPECT_EQ(event_pad_enabled, 1);
  EXPECT_EQ((uint32_t)event_pad_proc_idx[1], p);
  EXPECT_EQ((uint32_t)event_pad_proc_idx[0], NO_PROC);
  EXPECT_EQ(event_play_enabled, 1);
  EXPECT_EQ((uint32_t)event_play_proc_idx[2], q);
  EXPECT_EQ((uint32_t)event_sprite_proc_idx, p);
  s.run("ON PLAY(0) OFF");
  EXPECT_EQ(event_play_enabled, 0);
  EXPECT_EQ((uint32_t)event_play_proc_idx[2], q);
  s.run("ON PAD(2) OFF");
  EXPECT_EQ(event_pad_enabled, 0);
  EXPECT_EQ((uint32_t)event_pad_proc_idx[1], NO_PROC);
  s.run("ON SPRITE OFF");
  EXPECT_EQ((uint32_t)event_sprite_proc_idx, NO_PROC);
  s.run("ON PAD(0) CALL P");
  s.typeAll("10 END");
  s.run("RUN");
  EXPECT_EQ(event_pad_enabled, 0);
  EXPECT_EQ((uint32_t)event_pad_proc_idx[0], NO_PROC);
}

TEST(Events, OnStatementErrors) {
  const Case cases[] = {
    {"10 ON PAD(3) CALL P", "Illegal value in 10 (from 0 to 2)\n10 ON PAD(3)CALL P\nOK          ^\n"},
    {"10 ON PLAY(-1) OFF", "Illegal value in 10 (from 0 to 2)\n10 ON PLAY(-1)OFF\nOK            ^\n"},
    {"10 ON PAD 1 CALL P", "'(' or ')' expected in 10\n10 ON PAD 1 CALL P\nOK        ^\n"},
    {"10 ON PAD(1 CALL P", "'(' or ')' expected in 10\n10 ON PAD(1 CALL P\nOK          ^\n"},
    {"10 ON PAD(1) GOTO P", "Syntax error in 10 (expected \"CALL\")\n10 ON PAD(1) GOTO P\nOK           ^\n"},
    {"10 ON SPRITE GOTO 10", "Syntax error in 10 (expected \"CALL\")\n10 ON SPRITE GOTO 10\nOK           ^\n"},
  };
  expectAll(cases);
}

// A console whose line ends play the part of the heartbeat's pad handler:
// at the first line end of a running program it makes an event call for
// pad 0, as the handler does from inside PRINT.
struct EventConsole : TextBufferConsole {
  EventConsole() : TextBufferConsole(nullptr) {}
  int calls_left = 1;
  int calls_at_once = 1;    // calls made at one line end, with 0, 1, 2 ... as first argument
  uint32_t proc = NO_PROC;  // NO_PROC: take the one armed for pad 0
  void newLine() override {
    TextBufferConsole::newLine();
    if (calls_left <= 0 || !bc || !event_pad_enabled) return;
    calls_left--;
    for (int i = 0; i < calls_at_once; i++) {
      bc->init_stack_frame();
      bc->push_num_arg(i);
      bc->push_num_arg(3);
      bc->do_call(proc == NO_PROC ? (uint32_t)event_pad_proc_idx[0] : proc);
    }
  }
};

struct EventSession : Session {
  EventConsole screen2;
  EventSession() { con = &screen2; }
  std::string run(const std::string &text) {
    screen2.cls();
    typeAll(text);
    return screen2.text();
  }
};

const char *const pad_program =
    "10 ON PAD(0) CALL P\n20 PRINT \"a\";:PRINT \"b\"\n30 PRINT \"c\"\n40 END\n"
    "50 PROC P(N,C)\n60 PRINT \"<\";@N;@C;\">\";\n70 RETURN";

// The call noted inside PRINT starts once that statement is done, and its
// RETURN resumes the program there.
TEST(Events, CallStartsAtTheNextStatementBoundary) {
  EventSession s;
  s.typeAll(pad_program);
  EXPECT_EQ(s.run("RUN"), "ab\n<03>c\nOK\n");
  EXPECT_EQ(s.b->gosub_sp, 0u);
  EXPECT_EQ(s.b->num_arg_sp, 0u);
}

// Outside a running program (the editor, a direct line) nothing starts.
TEST(Events, NoCallOutsideARunningProgram) {
  EventSession s;
  s.typeAll(pad_program);
  s.screen2.calls_left = 0;
  s.run("RUN");
  s.screen2.calls_left = 1;
  EXPECT_EQ(s.run("PRINT \"x\""), "x\nOK\n");
  EXPECT_EQ(s.run("PRINT \"y\""), "y\nOK\n");
  EXPECT_EQ(s.b->gosub_sp, 0u);
}

// Calls noted together start together; the last one noted runs first and
// returns into the start of the one before, as a frame each.
TEST(Events, SeveralCallsAtOneBoundary) {
  EventSession s;
  s.screen2.calls_at_once = 2;
  s.typeAll(pad_program);
  EXPECT_EQ(s.run("RUN"), "ab\n<13><03>c\nOK\n");
  // More calls than can wait: the error comes at the boundary.
  s.screen2.calls_left = 1;
  s.screen2.calls_at_once = 9;
  EXPECT_EQ(s.run("RUN"), "ab\ntoo many nested GOSUB in 20\n20 PRINT \"a\";:PRINT \"b\"\nOK                     ^\n");
}

TEST(Events, FailedCalls) {
  {
    // No room for the frame: error 6, the stacks as they were.
    EventSession s;
    s.typeAll("10 ON PAD(0) CALL P\n20 CALL R(1)\n30 END\n40 PROC R(N)\n"
              "50 IF @N=64 THEN PRINT \"deep\":RETURN\n60 CALL R(@N+1)\n70 RETURN\n"
              "80 PROC P(N,C):PRINT \"never\":RETURN");
    EXPECT_EQ(s.run("RUN"), "deep\ntoo many nested GOSUB in 50\n50 IF @N=64 THEN PRINT \"deep\":RETURN\nOK                           ^\n");
    EXPECT_EQ(s.b->gosub_sp, 64u);
    EXPECT_EQ(s.b->num_arg_sp, 64u);
  }
  {
    EventSession s;
    s.screen2.proc = 1000;
    s.typeAll(pad_program);
    EXPECT_EQ(s.run("RUN"), "ab\nUndefined procedure in 20\n20 PRINT \"a\";:PRINT \"b\"\nOK                     ^\n");
  }
}

}  // namespace
