#include <gtest/gtest.h>
#include <unistd.h>
#include <map>
#include "session.h"

namespace {

TEST(ProgramStore, StoringAndDeletingLines) {
  Session s;
  s.typeAll("20 PRINT 1\n20 PRINT 1\n10 A=1\n30 B=2");
  EXPECT_EQ(s.run("LIST"), "10 A=1\n20 PRINT 1\n30 B=2\nOK\n");
  s.type("20");
  s.type("25");
  EXPECT_EQ(s.run("LIST"), "10 A=1\n30 B=2\nOK\n");
  s.type("4294967295 END");
  EXPECT_EQ(s.run("LIST 4294967295"), "4294967295 END\nOK\n");
}

TEST(ProgramStore, ManyLinesGrowTheStore) {
  Session s;
  for (int i = 1; i <= 500; i++) s.type(std::to_string(i) + " A=A+1");
  EXPECT_EQ(s.run("RUN:PRINT A"), "OK\n");
  EXPECT_EQ(s.run("PRINT A"), "500\nOK\n");
}

// Appends, inserts, replacements and deletions in a random order, mostly
// at the end where the store takes its short way, checked against a model
// of the lines; a procedure call after each change finds its moved line.
TEST(ProgramStore, StoreMatchesAModelOfItsLines) {
  Session s;
  std::map<uint32_t, std::string> model;
  s.typeAll("1 GOTO 9999\n9000 PROC P(A)\n9001 RETURN 42\n9999 PRINT FN P(0)");
  uint32_t seed = 12345, top = 1;
  auto rnd = [&](uint32_t n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
  for (int step = 0; step < 600; step++) {
    uint32_t kind = rnd(10), line;
    if (kind < 5) line = ++top;                       // a new last line
    else if (kind < 7 && top > 1) line = top;         // the last line again
    else line = 2 + rnd(top > 2 ? top - 1 : 1);       // anywhere
    if (line >= 9000) continue;
    if (rnd(4) == 0) {
      s.type(std::to_string(line));
      model.erase(line);
    } else {
      std::string text = "A=" + std::to_string(step);
      s.type(std::to_string(line) + " " + text);
      model[line] = text;
    }
    if (step % 50 == 0) {
      ASSERT_EQ(s.run("RUN"), "42\nOK\n") << step;
    }
  }
  std::string want = "1 GOTO 9999\n";
  for (auto &l : model) want += std::to_string(l.first) + " " + l.second + "\n";
  want += "9000 PROC P(A)\n9001 RETURN 42\n9999 PRINT FN P(0)\nOK\n";
  EXPECT_EQ(s.run("LIST"), want);
  EXPECT_EQ(s.run("RUN"), "42\nOK\n");
}

TEST(ProgramStore, ListRanges) {
  Session s;
  s.typeAll("10 A=1\n20 B=2\n30 C=3");
  struct { const char *cmd, *out; } cases[] = {
    {"LIST 20", "20 B=2\nOK\n"},
    {"LIST 20-", "20 B=2\n30 C=3\nOK\n"},
    {"LIST -20", "10 A=1\n20 B=2\nOK\n"},
    {"LIST 15-25", "20 B=2\nOK\n"},
    {"LIST 20-10", "Illegal value (from 20 to -1)\nOK\n"},
    {"SEARCH \"B\"", "20 B=2\nOK\n"},
    {"SEARCH \"30\"", "30 C=3\nOK\n"},
  };
  for (auto &c : cases) EXPECT_EQ(s.run(c.cmd), c.out) << c.cmd;
}

TEST(ProgramStore, SearchOfLongListings) {
  // A listing longer than the scratch buffer is cut there, not overrun.
  Session s;
  s.type("10 A$=\"" + std::string(200, 'x') + "\"+\"" + std::string(40, 'y') + "\"");
  EXPECT_EQ(s.run("SEARCH \"zzz\""), "OK\n");
  EXPECT_EQ(tbuf[sizeof tbuf - 1], 0);
}

TEST(ProgramStore, Delete) {
  struct { const char *cmd, *left; } cases[] = {
    {"DELETE 20", "10 A=1\n30 C=3\n40 D=4\nOK\n"},
    {"DELETE -30", "40 D=4\nOK\n"},
    {"DELETE 20-", "10 A=1\nOK\n"},
    {"DELETE 30-10", "Illegal value (from 30 to -1)\nOK\n10 A=1\n20 B=2\n30 C=3\n40 D=4\nOK\n"},
    {"DELETE 10-20 PRINT", "Syntax error (expected end of statement)\nOK\n10 A=1\n20 B=2\n30 C=3\n40 D=4\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    s.typeAll("10 A=1\n20 B=2\n30 C=3\n40 D=4");
    s.screen.cls();
    s.type(c.cmd);
    std::string report = s.out();
    std::string out = s.run("LIST");
    if (report != "OK\n") out = report + out;
    EXPECT_EQ(out, c.left) << c.cmd;
  }
}

TEST(ProgramStore, Renum) {
  Session s;
  s.typeAll("10 GOTO 15\n15 GOSUB 17\n20 ON X GOTO 10,15,99:IF X THEN 20 ELSE 15\n25 RESTORE 20:RUN 10");
  s.run("RENUM");
  EXPECT_EQ(s.run("LIST"),
            "10 GOTO 20\n20 GOSUB 30\n30 ON X GOTO 10,20,99:IF X THEN 30 ELSE 20\n40 RESTORE 30:RUN 10\nOK\n");
  EXPECT_EQ(s.run("RENUM 100,0"), "Out of range value\nOK\n");
  EXPECT_EQ(s.run("RENUM 2000000000,1000000000"), "Out of range value\nOK\n");
  s.run("RENUM 100,5");
  EXPECT_EQ(s.run("LIST 100"), "100 GOTO 105\nOK\n");
}

TEST(ProgramStore, NewAndClear) {
  Session s;
  s.typeAll("10 A=1:NEW:PRINT 2\n20 PRINT 3");
  EXPECT_EQ(s.run("RUN"), "OK\n");
  EXPECT_EQ(s.run("LIST"), "OK\n");
}

TEST(ProgramStore, StoringALineEndsCont) {
  Session s;
  s.typeAll("10 STOP\n20 PRINT 1");
  s.run("RUN");
  s.type("30 PRINT 2");
  EXPECT_EQ(s.run("CONT"), "Can't continue\nOK\n");
}

TEST(ProgramStore, EditFromAProgramIsRefused) {
  Session s;
  s.type("10 EDIT");
  EXPECT_EQ(s.run("RUN"), "Cannot use system command in 10 (can't edit program while running it)\n10 EDIT\nOK     ^\n");
}

TEST(ProgramStore, EditRoundTrip) {
  Session s;
  s.type("10 PRINT 1");
  // An editor that fails leaves the program and no temporary file.
  setenv("EDITOR", "false", 1);
  EXPECT_EQ(s.run("EDIT"), "Internal error (editor exited abnormally)\nOK\n");
  EXPECT_EQ(s.run("LIST"), "10 PRINT 1\nOK\n");
  // An editor that changes the file: the program is read back.
  setenv("EDITOR", "sed -i s/1$/2/", 1);
  s.run("EDIT");
  EXPECT_EQ(s.run("LIST"), "10 PRINT 2\nOK\n");
  // The file name reaches the editor as one argument, never a shell line.
  setenv("EDITOR", "true", 1);
  s.run("EDIT \"x;touch pwned\"");
  EXPECT_NE(access("pwned", F_OK), 0);
  unsetenv("EDITOR");
}

}  // namespace

// Jumps go where the lines are now after the program was run, changed and
// run again: lines inserted before the target, the target replaced, the
// program renumbered.
TEST(ProgramStore, JumpsFollowEdits) {
  Session s;
  // The jump stays where it is, its target moves.
  s.typeAll("10 GOSUB 40:GOTO 30\n20 PRINT \"X\"\n30 PRINT \"Y\":END\n40 RETURN");
  EXPECT_EQ(s.run("RUN"), "Y\nOK\n");
  s.typeAll("20 PRINT \"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\":PRINT \"Z\"");
  EXPECT_EQ(s.run("RUN"), "Y\nOK\n");
  s.run("NEW");
  s.typeAll("10 N=N+1\n20 IF N<3 THEN GOTO 10\n30 GOSUB 50:PRINT N\n40 END\n50 PRINT \"S\";:RETURN");
  EXPECT_EQ(s.run("RUN"), "S3\nOK\n");
  s.typeAll("5 PRINT \"A\";\n7 PRINT \"B\";");
  EXPECT_EQ(s.run("RUN"), "ABS3\nOK\n");
  s.typeAll("10 N=N+2:PRINT \"C\";\n50 PRINT \"T\";:PRINT \"U\";:RETURN");
  EXPECT_EQ(s.run("RUN"), "ABCCTU4\nOK\n");
  s.run("RENUM 100,100");
  EXPECT_EQ(s.run("RUN"), "ABCCTU4\nOK\n");
  s.typeAll("800 PRINT \"V\";:RETURN");
  EXPECT_EQ(s.run("RUN"), "ABCCTU4\nOK\n");
  EXPECT_EQ(s.run("GOSUB 800"), "VOK\n");
}

// The skips of a false IF, of ELSE and of a WHILE that does not run land
// where the lines are now after the program was run, changed and run again.
TEST(ProgramStore, SkipsFollowEdits) {
  Session s;
  s.typeAll("10 FOR I=0 TO 1\n20 IF I THEN\n30 PRINT \"T\";\n40 ELSE\n50 PRINT \"F\";\n60 ENDIF\n"
            "70 W=I:WHILE W=0:PRINT \"W\";:W=1:WEND\n80 WHILE 0\n90 PRINT \"N\";\n100 WEND\n"
            "110 NEXT\n120 PRINT");
  EXPECT_EQ(s.run("RUN"), "FWT\nOK\n");
  // Lines inside the branches and the loop, longer lines before them.
  s.typeAll("5 PRINT \"XXXXXXXXXXXXXXXXXXXXXXXX\";:PRINT \"A\";\n35 PRINT \"U\";\n55 PRINT \"G\";\n"
            "95 PRINT \"M\";");
  EXPECT_EQ(s.run("RUN"), "XXXXXXXXXXXXXXXXXXXXXXXXAFGWTU\nOK\n");
  s.typeAll("40 ELSE:PRINT \"E\";\n60 PRINT \"H\";:ENDIF:PRINT \"I\";\n100 PRINT \"V\";:WEND:PRINT \"J\";");
  EXPECT_EQ(s.run("RUN"), "XXXXXXXXXXXXXXXXXXXXXXXXAEFGHIWJTUIJ\nOK\n");
  s.run("RENUM 1000,5");
  EXPECT_EQ(s.run("RUN"), "XXXXXXXXXXXXXXXXXXXXXXXXAEFGHIWJTUIJ\nOK\n");
}
