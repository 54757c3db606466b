#include <gtest/gtest.h>
#include <cstring>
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

// A procedure called from inside an expression may replace the program or
// clear the variables; the statement around the call then has nothing left
// to go on with and stops with "Can't continue", the rest of its line not
// run.  A changed program is kept as it is and not run.
TEST(Procedures, FnThatChangesTheStoreStopsTheStatement) {
  const char *statements[] = {
    "X=FN P(1)", "A(1)=FN P(1)", "A$(1)=STR$(FN P(1))", "B$[1]=FN P(1)", "Y=Y+FN P(1)",
    "FOR I=1 TO FN P(1):NEXT", "CALL Q(FN P(1))", "~L(0)=FN P(1)", "APPEND ~L,FN P(1)",
    "DIM C(FN P(1))", "X=FN R(1)",
  };
  struct Action { const char *text; bool program_changes; };
  const Action actions[] = {
    {"NEW", true}, {"LOAD \"other.bas\"", true}, {"CHAIN \"other.bas\"", true},
    {"MERGE \"other.bas\"", true}, {"DELETE 100", true}, {"CLEAR", false},
  };
  const std::string other = "10 PRINT \"other\"\n20 Q=3\n";
  {
    Session s;
    s.typeAll(other);
    ASSERT_EQ(s.run("SAVE \"other.bas\""), "OK\n");
  }
  for (const Action &a : actions) {
    for (const char *st : statements) {
      Session s;
      const std::string line10 = std::string("10 ") + st + ":PRINT \"rest\"";
      s.typeAll("5 DIM A(3),A$(3):B$=\"xyz\":~L=[1,2]\n" + line10 + "\n20 PRINT \"next\"\n30 END\n"
                "40 PROC P(A)\n50 " + a.text + "\n60 RETURN 5\n70 PROC Q(B):RETURN\n"
                "80 PROC R(A):CALL Q(FN P(1)):RETURN 2\n100 REM");
      std::string out = s.run("RUN");
      if (a.program_changes) {
        EXPECT_EQ(out, "Can't continue\nOK\n") << a.text << " in " << st;
      } else {
        // The program is still there: the report shows the statement's line
        // (or the line of the inner FN's statement).
        EXPECT_EQ(out.substr(0, 24), std::string("Can't continue in ") + (strstr(st, "FN R") ? "80\n80 " : "10\n10 "))
            << a.text << " in " << st << "\n" << out;
      }
      std::string listing = s.run("LIST");
      if (!strncmp(a.text, "LOAD", 4) || !strncmp(a.text, "CHAIN", 5)) {
        EXPECT_EQ(listing, other + "OK\n") << a.text << " in " << st;
      }
      if (!strcmp(a.text, "NEW")) {
        EXPECT_EQ(listing, "OK\n") << st;
      }
      // The interpreter goes on working.
      EXPECT_EQ(s.run("PRINT 7"), "7\nOK\n") << a.text << " in " << st;
    }
  }
  // The same typed at the prompt after a run of the program.
  for (const Action &a : actions) {
    for (const char *direct : {"X=FN P(1):PRINT \"rest\"", "A(1)=FN P(1)", "Y=Y+FN P(1)"}) {
      Session s;
      s.typeAll(std::string("10 DIM A(3)\n20 END\n40 PROC P(A)\n50 ") + a.text + "\n60 RETURN 5\n100 REM");
      s.run("RUN");
      EXPECT_EQ(s.run(direct), "Can't continue\nOK\n") << a.text << " in " << direct;
      EXPECT_EQ(s.run("PRINT 7"), "7\nOK\n") << a.text << " in " << direct;
    }
    // CALL is a statement of its own: the procedure's command takes effect
    // as it does anywhere in a program (LOAD runs the new program, DELETE
    // takes the frame with it), and the interpreter goes on working.
    Session s;
    s.typeAll(std::string("10 DIM A(3)\n20 END\n40 PROC P(A)\n50 ") + a.text + "\n60 RETURN 5\n100 REM");
    s.run("RUN");
    s.run("CALL P(1)");
    EXPECT_EQ(s.run("PRINT 7"), "7\nOK\n") << a.text;
  }
}

// An FN that dimensions the target array anew or takes elements off the
// target list: the value goes to the element as it is after the call.
TEST(Procedures, FnThatChangesTheTargetElement) {
  const Case cases[] = {
    {"10 DIM A(3):A(1)=FN P(1):PRINT A(1)\n20 END\n30 PROC P(N):DIM A(5):RETURN 5", "5\nOK\n"},
    {"10 DIM A(3):A(3)=FN P(1)\n20 END\n30 PROC P(N):DIM A(2):RETURN 5",
     "Subscript out of range in 10\n10 DIM A(3):A(3)=FN P(1)\nOK                      ^\n"},
    {"10 DIM A$(2):A$(1)=\"abc\":A$(1)[0]=FN P(1):PRINT A$(1)\n20 END\n"
     "30 PROC P(N):DIM A$(2):A$(1)=\"xyz\":RETURN 65", "Ayz\nOK\n"},
    {"10 DIM A$(2):A$(1)=STR$(FN P(1)):PRINT A$(1)\n20 END\n30 PROC P(N):DIM A$(4):RETURN 6", "6\nOK\n"},
    {"10 ~L=[1,2]:~L(0)=FN P(1):PRINT ~L(0);LEN(~L)\n20 END\n30 PROC P(N):X=POPF(~L):RETURN 5",
     "51\nOK\n"},
    {"10 ~L=[1]:~L(0)=FN P(1)\n20 END\n30 PROC P(N):X=POPF(~L):RETURN 5",
     "Subscript out of range in 10\n10 ~L=[1]:~L(0)=FN P(1)\nOK                     ^\n"},
    {"10 ~S$=[\"a\",\"b\"]:~S$(0)=STR$(FN P(1)):PRINT ~S$(0);LEN(~S$)\n20 END\n"
     "30 PROC P(N):X$=POPF$(~S$):RETURN 65", "651\nOK\n"},
  };
  expectAll(cases);
}

TEST(Procedures, DirectCall) {
  Session s;
  s.typeAll("10 PROC P(A)\n20 PRINT @A*2\n30 RETURN");
  EXPECT_EQ(s.run("CALL P(21)"), "42\nOK\n");
  EXPECT_EQ(s.run("CALL P"), "Not enough arguments\nOK\n");
}

}  // namespace
