#include <gtest/gtest.h>
#include <string>
#include "program_cases.h"

namespace {

TEST(Procedures, CallsAndErrors) {
  const Case cases[] = {
    {"10 X$=\"t\":CALL P(1,X$,5)\n20 END\n30 PROC P(A,B$)\n40 PRINT @A;@B$;ARG(1)\n50 END PROC",
     "1t5\nOK\n"},
    {"10 CALL P(1)\n20 END\n30 PROC P(A,B$)\n40 RETURN",
     "Not enough arguments in 10\n10 CALL P(1)\nOK          ^\n"},
    {"10 CALL P(\"x\")\n20 END\n30 PROC P(A)\n40 RETURN",
     "Not enough arguments in 10\n10 CALL P(\"x\")\nOK            ^\n"},
    {"10 CALL NOPE", "Undefined procedure in 10\n10 CALL NOPE\nOK          ^\n"},
    {"10 PROC P\n20 END PROC\n30 PROC P\n40 END PROC", "Duplicate procedure in 30\n30 PROC P\nOK\n"},
    {"10 PROC P(1)\n20 RETURN", "Syntax error in 10 (expected variable)\n10 PROC P(1)\nOK        ^\n"},
    {"10 A=@X", "Local variable outside procedure in 10\n10 A=@X\nOK     ^\n"},
    {"10 CALL P\n20 END\n30 PROC P\n40 GOSUB 100\n50 END PROC\n100 A=@X:RETURN",
     "Local variable outside procedure in 100\n100 A=@X:RETURN\nOK      ^\n"},
    {"10 CALL P(1,2\n20 PROC P(A)\n30 RETURN", "'(' or ')' expected in 10\n10 CALL P(1,2\nOK           ^\n"},
    {"10 CALL P(1;2)\n20 PROC P(A)\n30 RETURN", "'(' or ')' expected in 10\n10 CALL P(1;2)\nOK         ^\n"},
    // Sixty-five nested calls: the 65th finds no room for its frame.
    {"10 CALL R(1)\n20 PROC R(N)\n30 CALL R(@N+1)",
     "too many nested GOSUB in 30\n30 CALL R(@N+1)\nOK       ^\n"},
    // Two arguments a call fill the argument stack before the frames.
    {"10 CALL R(1,2)\n20 PROC R(A,B):CALL R(1,2)",
     "Argument stack overflow in 20\n20 PROC R(A,B):CALL R(1,2)\nOK                     ^\n"},
    // Running into a PROC skips its body.
    {"10 PRINT \"a\"\n20 PROC X\n30 PRINT \"x\"\n40 END PROC\n50 PRINT \"b\"", "a\nb\nOK\n"},
    {"10 PRINT \"a\"\n20 PROC X\n30 PRINT \"x\"", "a\nPROC without CALL/FN in 20\n20 PROC X\nOK\n"},
  };
  expectAll(cases);
}

TEST(Procedures, ReturnValues) {
  const Case cases[] = {
    // Numbers and strings fill their slots in order; slots not given keep
    // their contents.
    {"10 CALL A:CALL B\n20 PRINT RET(0);RET(1);RET(2);RET(3);RET$(0);RET$(1)\n30 END\n"
     "40 PROC A:RETURN 8,\"x\",\"y\",8,8,8\n50 PROC B:RETURN 1,\"s\",2",
     "1288sy\nOK\n"},
    {"10 Y=FN P(3):PRINT Y\n20 END\n30 PROC P(N):RETURN @N*2", "6\nOK\n"},
    {"10 PRINT FN F(20)\n20 END\n30 PROC F(N)\n40 IF @N<2 THEN RETURN @N\n50 RETURN FN F(@N-1)+FN F(@N-2)",
     "6765\nOK\n"},
    // An FN inside a later argument places its arguments behind the
    // earlier ones.
    {"10 CALL P(1,FN Q(2),3)\n20 END\n30 PROC P(A,B,C):PRINT @A;@B;@C:RETURN\n40 PROC Q(X):RETURN @X*10",
     "1203\nOK\n"},
    {"10 CALL P(\"a\",FN Q(\"b\"))\n20 END\n30 PROC P(A$,N):PRINT @A$;@N:RETURN\n"
     "40 PROC Q(X$):RETURN LEN(@X$)+4",
     "a5\nOK\n"},
  };
  expectAll(cases);
}

// Each frame keeps its own arguments and locals.
TEST(Procedures, FramesNeverShareEntries) {
  const Case cases[] = {
    // A CALL from a GOSUB routine inside a procedure places its arguments
    // behind the procedure's locals.
    {"10 CALL P(1)\n20 END\n30 PROC P(A)\n40 @L=42\n50 GOSUB 100\n60 PRINT @A;@L\n70 END PROC\n"
     "100 CALL Q(99,98):RETURN\n110 PROC Q(X,Y):@Z=97:RETURN",
     "142\nOK\n"},
    // A local first registered in an inner call of a recursion.
    {"10 CALL R(2)\n20 END\n30 PROC R(N)\n40 IF @N=0 THEN RETURN\n50 IF @N=1 THEN @NEW=5\n"
     "60 @K=@N*10\n70 CALL R(@N-1)\n80 PRINT @N;@K\n90 END PROC",
     "110\n220\nOK\n"},
    // GOSUB and RETURN inside a procedure leave its values in place.
    {"10 CALL P(3)\n20 END\n30 PROC P(A)\n40 @B$=\"b\"\n50 GOSUB 100\n60 PRINT @A;@B$\n70 END PROC\n"
     "100 X=1:RETURN",
     "3b\nOK\n"},
    // Locals shadow globals of the same name.
    {"10 A=1:A$=\"g\"\n20 CALL P(2)\n30 PRINT A;A$\n40 END\n50 PROC P(A)\n60 @A$=\"l\"\n"
     "70 PRINT @A;@A$;A;A$\n80 END PROC",
     "2l1g\n1g\nOK\n"},
  };
  expectAll(cases);
}

// A failed call pushes no frame and leaves the argument stacks as they were.
TEST(Procedures, FailedCallLeavesStacks) {
  EXPECT_EQ(runProgram("10 ON ERROR GOTO 100\n20 CALL OUTER(5)\n30 END\n40 PROC OUTER(A)\n50 @L=7\n"
                       "60 CALL INNER(1,2/0)\n65 CALL INNER(1)\n70 PRINT @A;@L;ARGC(0)\n80 END PROC\n"
                       "90 PROC INNER(X,Y):RETURN\n100 PRINT \"E\";RET(0):ON ERROR GOTO 100:RESUME"),
            "E1\nE52\n571\nOK\n");
  Session s;
  s.typeAll("10 PROC P(A,B)\n20 RETURN");
  s.run("RUN");
  s.run("CALL P(1)");
  EXPECT_EQ(s.b->num_arg_sp, 0u);
  EXPECT_EQ(s.b->gosub_sp, 0u);
}

// A procedure must not run on past the end of the program.
TEST(Procedures, RunningOffTheEnd) {
  const Case cases[] = {
    {"10 CALL P(1)\n20 PRINT \"end\"\n30 PROC P(A)\n40 PRINT \"in P\"",
     "in P\nSyntax error in 40 (expected \"END PROC\")\n40 PRINT \"in P\"\nOK             ^\n"},
    {"10 PRINT FN R(1)\n20 PROC R(N)\n30 PRINT @N;",
     "1\nSyntax error in 30 (expected \"END PROC\")\n30 PRINT @N;\nOK          ^\n"},
    // END inside a procedure ends the program quietly; under FN once the
    // statement around FN has finished with the value.
    {"10 CALL P\n20 PRINT \"no\"\n30 PROC P:PRINT \"p\":END", "p\nOK\n"},
    {"10 PRINT FN P():PRINT \"no\"\n30 PROC P:PRINT \"p\";:END", "p0\nOK\n"},
  };
  expectAll(cases);
}

// Procedure 255 is a procedure like any other.
TEST(Procedures, ManyProcedures) {
  std::string prog = "10 PRINT FN P255(4);FN P299(5)\n20 END\n";
  for (int i = 0; i < 300; i++)
    prog += std::to_string(100 + i) + " PROC P" + std::to_string(i) + "(A):RETURN @A*" +
            std::to_string(i) + "\n";
  EXPECT_EQ(runProgram(prog), "10201495\nOK\n");
}

// Ctrl-C typed while an FN runs stops the program there.
struct BreakConsole : TextBufferConsole {
  BreakConsole() : TextBufferConsole(nullptr) {}
  void newLine() override {
    TextBufferConsole::newLine();
    key_push(3);
  }
};

TEST(Procedures, BreakInsideFn) {
  Session s;
  BreakConsole screen;
  s.typeAll("10 X=FN P(1)\n20 PRINT \"after\"\n30 END\n40 PROC P(N)\n50 PRINT \"in\"\n60 PRINT \"more\"\n70 RETURN 1");
  con = &screen;
  s.type("RUN");
  EXPECT_EQ(screen.text(), "in\nBreak in 60\n60 PRINT \"more\"\nOK\n");
  while (ps2read()) {}
}

TEST(Procedures, DirectCall) {
  Session s;
  s.typeAll("10 PROC P(A)\n20 PRINT @A*2\n30 RETURN");
  EXPECT_EQ(s.run("CALL P(21)"), "42\nOK\n");
  EXPECT_EQ(s.run("CALL P"), "Not enough arguments\nOK\n");
}

}  // namespace
