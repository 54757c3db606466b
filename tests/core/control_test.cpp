/*
 * Runs small BASIC programs through a Session and compares the whole screen text, covering loops,
 * IF blocks, jumps, subroutines, CONT and the error reports they raise. A line typed with a number
 * is stored, while a line given to run is executed at once and its output returned. Tests that use
 * one Session for several runs depend on what the earlier steps left behind, such as variables, a
 * stopped position or GOSUB frames.
 */
#include <gtest/gtest.h>
#include "session.h"

namespace {

// Stores the program, runs it and returns the screen.
std::string runProgram(const std::string &prog) {
  // A new Session for each program keeps the stored lines of one case out of the next.
  Session s;
  s.typeAll(prog);
  return s.run("RUN");
}

TEST(ControlFlow, Programs) {
  struct { const char *prog, *out; } cases[] = {
    {"10 FOR I=10 TO 1:PRINT I:NEXT", "10\nOK\n"},
    {"10 FOR I=1 TO 2 STEP 0.5:PRINT I;:NEXT:PRINT", "11.52\nOK\n"},
    {"10 FOR J=1 TO 2:FOR I=1 TO 3:NEXT J:PRINT J;I", "31\nOK\n"},
    {"10 A=0:WHILE A:WHILE 1:WEND:PRINT 9:WEND:PRINT 1", "1\nOK\n"},
    {"10 IF 1 THEN PRINT 1 ELSE PRINT 2\n20 IF 0 THEN PRINT 1 ELSE PRINT 2", "1\n2\nOK\n"},
    {"10 X=2\n20 IF X=1 THEN\n30 PRINT 1\n40 ELSE IF X=2 THEN\n50 PRINT 2\n60 ELSE\n70 PRINT 3\n80 ENDIF\n90 PRINT 9", "2\n9\nOK\n"},
    {"10 IF 0 THEN\n20 PRINT 1", "ENDIF not found in 10\n10 IF 0 THEN\nOK          ^\n"},
    {"10 ON 2 GOSUB 100,&L,300:PRINT \"back\":END\n100 PRINT 100:RETURN\n200 &L PRINT \"L\":RETURN\n300 PRINT 300:RETURN", "L\nback\nOK\n"},
    {"10 ON 4 GOSUB 100,200,300:PRINT \"none\"", "none\nOK\n"},
    {"10 GOTO 15\n20 PRINT 2", "Undefined line number in 10\n10 GOTO 15\nOK        ^\n"},
    {"10 GOTO -1\n20 PRINT 2", "OK\n"},
    {"10 GOSUB 10", "too many nested GOSUB in 10\n10 GOSUB 10\nOK         ^\n"},
    {"10 DO:GOTO 10", "too many nested FOR in 10\n10 DO:GOTO 10\nOK   ^\n"},
    {"10 RETURN", "RETURN stack underflow in 10\n10 RETURN\nOK       ^\n"},
    {"10 NEXT", "NEXT without FOR in 10\n10 NEXT\nOK     ^\n"},
    {"10 DO\n20 DO\n30 EXIT DO\n40 LOOP\n50 PRINT \"inner\":EXIT DO\n60 LOOP\n70 PRINT \"out\"", "inner\nout\nOK\n"},
    {"10 DO\n20 EXIT DO\n30 LOOP UNTIL 1/0\n40 PRINT \"past\"", "past\nOK\n"},
    {"10 FOR I=1 TO 5\n20 FOR J=1 TO 5:NEXT J\n30 IF I=2 THEN EXIT FOR\n40 NEXT I\n50 PRINT I", "2\nOK\n"},
    {"10 A=0\n20 WHILE 1\n30 A=A+1:IF A=3 THEN EXIT WHILE\n40 WHILE 0:WEND\n50 WEND\n60 PRINT A", "3\nOK\n"},
    {"10 EXIT DO", "EXIT failed in 10 (no active loops)\n10 EXIT DO\nOK      ^\n"},
    {"10 PRINT 1:END:PRINT 2", "1\nOK\n"},
    {"10 PRINT 1:STOP:PRINT 2", "1\nBreak in 10\n10 PRINT 1:STOP:PRINT 2\nOK             ^\n"},
    {"10 RUN 9999\n20 PRINT 2", "OK\n"},
    {"10 A=A+1:IF A<3 THEN RUN 20\n20 PRINT A", "1\nOK\n"},
    {"10 ON ERROR GOTO 100\n20 X=1/0\n30 END\n100 PRINT 99", "99\nOK\n"},
    {"10 &A PRINT 1\n20 &A PRINT 2", "Duplicate label in 20\n20 &A PRINT 2\nOK\n"},
    {"10 GOTO &NOWHERE", "Undefined label in 10\n10 GOTO &NOWHERE\nOK              ^\n"},
    {"10 ERROR 46", "Out of data in 10\n10 ERROR 46\nOK         ^\n"},
    {"10 ERROR 99", "Error 99 in 10\n10 ERROR 99\nOK         ^\n"},
    {"10 IF 1 THEN 30\n20 PRINT 2\n30 PRINT 3", "3\nOK\n"},
    {"10 IF 0 THEN 20 ELSE 30\n20 PRINT 2\n30 PRINT 3", "3\nOK\n"},
    {"10 IF 1 GOTO 30\n20 PRINT 2\n30 PRINT 3", "3\nOK\n"},
    // The skip of a false IF steps over the text of a "#" line to the
    // ENDIF that closes it.
    {"10 IF 0 THEN #ls\n20 PRINT 2", "2\nOK\n"},
  };
  for (auto &c : cases) EXPECT_EQ(runProgram(c.prog), c.out) << c.prog;
}

TEST(ControlFlow, ContinueAfterBreak) {
  Session s;
  s.typeAll("10 A=1\n20 STOP\n30 PRINT A");
  s.run("RUN");
  EXPECT_EQ(s.run("CONT"), "1\nOK\n");
  s.typeAll("10 A=1\n20 X=1/0\n30 PRINT A");
  s.run("RUN");
  // A run ended by an error, unlike one ended by STOP, leaves no position to continue from.
  EXPECT_EQ(s.run("CONT"), "Can't continue\nOK\n");
}

TEST(ControlFlow, DirectGotoKeepsVariables) {
  Session s;
  s.type("10 PRINT A");
  s.run("A=5");
  EXPECT_EQ(s.run("GOTO 10"), "5\nOK\n");
  // RUN clears the variables first, so the 5 that GOTO could still see is now 0.
  EXPECT_EQ(s.run("RUN"), "0\nOK\n");
}

TEST(ControlFlow, DeepNesting) {
  Session s;
  EXPECT_EQ(s.run("PRINT " + std::string(120, '(') + "1" + std::string(120, ')')), "1\nOK\n");
  std::string fors;
  for (int i = 1; i <= 64; i++) fors += std::to_string(i) + " FOR I=1 TO 1\n";
  s.typeAll(fors);
  EXPECT_EQ(s.run("RUN"), "OK\n");
  // DO takes its place on the same stack as FOR, so this 65th open loop is one too many and gets
  // the FOR message.
  s.type("65 DO");
  EXPECT_EQ(s.run("RUN"), "too many nested FOR in 65\n65 DO\nOK   ^\n");
  // Blocks nested deeper than the indentation can show still run.
  std::string prog;
  int n = 10;
  for (int i = 0; i < 100; i++) prog += std::to_string(n++) + " IF 0 THEN\n";
  for (int i = 0; i < 100; i++) prog += std::to_string(n++) + " ENDIF\n";
  prog += std::to_string(n) + " PRINT \"done\"";
  Session t;
  t.typeAll(prog);
  EXPECT_EQ(t.run("RUN"), "done\nOK\n");
}

TEST(ControlFlow, EditingDropsStaleReturnPositions) {
  // A GOSUB frame points into the store; after lines moved, RETURN must not
  // continue there.
  Session s;
  s.typeAll("10 GOSUB 100\n20 END\n100 STOP\n110 RETURN");
  s.run("RUN");
  for (int i = 1; i < 9; i++) s.type(std::to_string(i) + " REM " + std::string(200, 'x'));
  EXPECT_EQ(s.run("GOTO 110"), "RETURN stack underflow in 110\n110 RETURN\nOK        ^\n");
  Session t;
  t.typeAll("10 GOSUB 100\n20 PRINT \"back\"\n100 DELETE 20\n110 RETURN");
  EXPECT_EQ(t.run("RUN"), "RETURN stack underflow in 110\n110 RETURN\nOK        ^\n");
}

}  // namespace
