#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include "session.h"

namespace {

void write(const char *path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string read(const char *path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(ProgramFiles, NumberedAndUnnumbered) {
  Session s;
  write("mixed.bas", "PRINT 1\n50 PRINT 2\nPRINT 3\n");
  EXPECT_EQ(s.run("LOAD \"mixed.bas\""), "OK\n");
  EXPECT_EQ(s.run("LIST"), "1 PRINT 1\n50 PRINT 2\n51 PRINT 3\nOK\n");
  s.run("SAVE \"out.bas\"");
  EXPECT_EQ(read("out.bas"), "1 PRINT 1\n50 PRINT 2\n51 PRINT 3\n");
  write("plain.bas", "FOR I=1 TO 2\nPRINT I\nNEXT\n");
  s.run("LOAD \"plain.bas\"");
  s.run("SAVE \"out.bas\"");
  EXPECT_EQ(read("out.bas"), "FOR I=1 TO 2\n  PRINT I\nNEXT\n");
  s.run("SAVE \"out.bas\" LINE ON");
  EXPECT_EQ(read("out.bas"), "1 FOR I=1 TO 2\n2   PRINT I\n3 NEXT\n");
  write("replace.bas", "10 A=1\nB=2\n11 C=3\n");
  s.run("LOAD \"replace.bas\"");
  EXPECT_EQ(s.run("LIST"), "10 A=1\n11 C=3\nOK\n");
}

TEST(ProgramFiles, SaveAndLoadGiveTheSameProgram) {
  Session s;
  const char *text =
      "&START\n"
      "A=0.1:B=1/3:C$=\"tab\\x09A and \\x22quote\\\\ \\R\"\n"
      "IF A THEN\n"
      "  PRINT C$;A  ' note \\x09 kept\n"
      "ENDIF\n"
      "REM back\\slash\n"
      "GOTO &START\n";
  write("round.bas", text);
  s.run("LOAD \"round.bas\"");
  s.run("SAVE \"round2.bas\"");
  std::string once = read("round2.bas");
  s.run("LOAD \"round2.bas\"");
  s.run("SAVE \"round3.bas\"");
  EXPECT_EQ(read("round3.bas"), once);
  EXPECT_NE(once.find("\\x22quote"), std::string::npos);
}

TEST(ProgramFiles, CharacterSets) {
  Session s;
  write("cp.bas", "10 A$=\"\xB0\\xB0\"\n");
  s.run("LOAD \"cp.bas\" FONT 0");
  EXPECT_EQ(s.run("LIST"), "10 A$=\"\xE2\x96\x91\xE2\x96\x91\"\nOK\n");
  EXPECT_EQ(s.run("LOAD \"cp.bas\" FONT 6"), "Illegal value (from 0 to 5)\nOK\n");
  // FONT 3 to 5 fail before the program is cleared.
  EXPECT_EQ(s.run("LOAD \"cp.bas\" FONT 3"), "Not supported (conversion not implemented)\nOK\n");
  EXPECT_EQ(s.run("LIST"), "10 A$=\"\xE2\x96\x91\xE2\x96\x91\"\nOK\n");
}

TEST(ProgramFiles, BadFilesLeaveTheProgram) {
  Session s;
  s.type("10 PRINT \"kept\"");
  write("binary.bas", std::string("\0\0\x01\x02", 4));
  write("one.bas", "x");
  write("bad.bas", "10 PRINT 1\n20 PRINT %\n30 PRINT 3\n");
  write("long.bas", "10 PRINT \"" + std::string(20000, 'x') + "\"\n");
  std::string wide = "10 PRINT \"" + std::string(300, 'x') + "\"";
  write("wide.bas", wide + "\n");
  struct { const char *cmd, *report; } cases[] = {
    {"LOAD \"binary.bas\"", "Not supported\nOK\n"},
    {"LOAD \"one.bas\"", "File read error\nOK\n"},
    {"LOAD \"missing.bas\"", "File open error\nOK\n"},
    {"LOAD 5", "Syntax error (expected file name)\nOK\n"},
    {"LOAD \"bad.bas\"", "20 PRINT %\nSyntax error\nOK\n"},
    // A line that cannot be stored is reported once, as the command's
    // error.
    {"LOAD \"long.bas\"", "Line too long\nOK\n"},
  };
  for (auto &c : cases) {
    EXPECT_EQ(s.run(c.cmd), c.report) << c.cmd;
    EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n") << c.cmd;
  }
  // A line that is longer than the store can hold: its text, the
  // tokeniser's report, one OK.
  std::string out = s.run("LOAD \"wide.bas\"");
  EXPECT_EQ(out.compare(0, 10, wide, 0, 10), 0) << out;
  EXPECT_EQ(out.substr(out.size() - 22), "\nIcode buffer full\nOK\n") << out;
  EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n");
  write("garbage.bas", "\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe\x00\x01");
  s.run("LOAD \"garbage.bas\"");
  EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n");
  // In a program the failed LOAD is an error of its statement, which the
  // program can trap.
  s.type("10 ON ERROR GOTO 30:LOAD \"long.bas\"");
  s.type("20 END");
  s.type("30 PRINT RET(0)");
  EXPECT_EQ(s.run("RUN"), "28\nOK\n");
}

// Ctrl-C during a long LOAD stops it, and the program stays as it was.
TEST(ProgramFiles, BreakStopsALoad) {
  Session s;
  s.type("10 PRINT \"kept\"");
  std::string big;
  for (int i = 0; i < 2000; i++) big += "PRINT " + std::to_string(i) + "\n";
  write("big.bas", big);
  key_push(3);
  EXPECT_EQ(s.run("LOAD \"big.bas\""), "Break\nOK\n");
  EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n");
  s.run("LOAD \"big.bas\"");
  EXPECT_EQ(s.run("LIST 2000"), "2000 PRINT 1999\nOK\n");
}

TEST(ProgramFiles, AnEmptyProgramSavesAndLoads) {
  Session s;
  EXPECT_EQ(s.run("SAVE \"empty.bas\""), "OK\n");
  EXPECT_EQ(read("empty.bas"), "");
  s.type("10 PRINT 1");
  EXPECT_EQ(s.run("LOAD \"empty.bas\""), "OK\n");
  EXPECT_EQ(s.run("LIST"), "OK\n");
}

TEST(ProgramFiles, SaveFailuresKeepTheFile) {
  Session s;
  s.typeAll("10 A=1\n20 B=2");
  write("keep.bas", "old\n");
  EXPECT_EQ(s.run("SAVE \"keep.bas\" 20-10"), "Illegal value (from 20 to -1)\nOK\n");
  EXPECT_EQ(read("keep.bas"), "old\n");
  EXPECT_EQ(s.run("SAVE \"keep.bas\" LINE 5"), "Syntax error (expected OFF or ON)\nOK\n");
  EXPECT_EQ(read("keep.bas"), "old\n");
  s.run("SAVE \"keep.bas\" 20");
  EXPECT_EQ(read("keep.bas"), "20 B=2\n");
}

TEST(ProgramFiles, Merge) {
  Session s;
  s.typeAll("10 A=1\n20 B=2\n30 C=3");
  write("m.bas", "20 B=5\n\n\n");
  s.run("MERGE \"m.bas\"");
  EXPECT_EQ(s.run("LIST"), "10 A=1\n20 B=5\n30 C=3\nOK\n");
}

TEST(ProgramFiles, Chain) {
  Session s;
  write("next.bas", "10 PRINT \"ten\"\n100 PRINT A\n");
  s.type("10 A=7:CHAIN \"next.bas\",100");
  EXPECT_EQ(s.run("RUN"), "7\nOK\n");
  // A start line that the file lacks is reported at the CHAIN, whose
  // program stays.
  s.run("NEW");
  s.type("10 A=7:CHAIN \"next.bas\",50");
  EXPECT_EQ(s.run("RUN"), "Undefined line number in 10\n10 A=7:CHAIN \"next.bas\",50\nOK                        ^\n");
  EXPECT_EQ(s.run("LIST"), "10 A=7:CHAIN \"next.bas\",50\nOK\n");
  // MERGE may start at a line of the program it joins.
  s.type("10 A=7:MERGE \"next.bas\",50");
  s.type("50 PRINT \"fifty\"");
  EXPECT_EQ(s.run("RUN"), "fifty\n7\nOK\n");
}

TEST(ProgramFiles, LoadAndRunFromFiles) {
  Session s;
  write("second.bas", "PRINT \"second\";A\n");
  // LOAD inside a running program goes on with the loaded program.
  s.type("10 A=3:LOAD \"second.bas\":PRINT \"not here\"");
  EXPECT_EQ(s.run("RUN"), "second0\nOK\n");
  s.run("NEW");
  EXPECT_EQ(s.run("RUN \"second.bas\""), "second0\nOK\n");
  EXPECT_EQ(s.run("CHAIN \"second.bas\""), "second0\nOK\n");
  // After ":" in a direct line nothing runs the chained program; the
  // signal reaches the report as its own message.
  EXPECT_EQ(s.run("A=4:CHAIN \"second.bas\""), "CHAIN failed in 1\n1 PRINT \"second\";A\nOK\n");
}

TEST(ProgramFiles, ExecReturnsTheLoadError) {
  Session s;
  write("bad2.bas", "PRINT 1\nPRINT %\n");
  Basic sub;
  EXPECT_EQ(sub.exec("bad2.bas"), ERR_SYNTAX);
  err = 0;
  write("sub.bas", "PRINT \"in sub\"\nX=1/0\n");
  s.type("10 EXEC \"sub.bas\":PRINT \"after\"");
  EXPECT_EQ(s.run("RUN"), "in sub\nDivision by zero in 10\n10 EXEC \"sub.bas\":PRINT \"after\"\nOK               ^\nafter\nOK\n");
  // A detail that names a variable of the nested program outlives it.
  write("sub2.bas", "SOMENAME\n");
  s.type("10 EXEC \"sub2.bas\"");
  EXPECT_EQ(s.run("RUN"), "Unknown command in 10 (SOMENAME)\n10 EXEC \"sub2.bas\"\nOK                ^\nOK\n");
}

}  // namespace
