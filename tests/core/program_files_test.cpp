/*
 * Drives the interpreter through LOAD, SAVE, MERGE, CHAIN, EXEC and RUN on files in the current
 * directory and checks the screen text and the saved bytes. The first tests compare exact text.
 * The later ones compare the tokenised program: code_of turns it into one string per line,
 * expect_round_trip takes that before a SAVE and after the LOAD, and the last three tests feed it
 * hand-picked, shipped and random programs. Files stay in the directory between tests, so a test
 * must write what it reads.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "session.h"

namespace {

// Replaces the file. The stream closes on return, so the interpreter finds the whole text on disk.
void write(const char *path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read(const char *path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(ProgramFiles, NumberedAndUnnumbered) {
  Session s;
  // A line without a number takes the previous number plus one, starting at 1: the line after 50
  // becomes 51.
  write("mixed.bas", "PRINT 1\n50 PRINT 2\nPRINT 3\n");
  EXPECT_EQ(s.run("LOAD \"mixed.bas\""), "OK\n");
  EXPECT_EQ(s.run("LIST"), "1 PRINT 1\n50 PRINT 2\n51 PRINT 3\nOK\n");
  s.run("SAVE \"out.bas\"");
  EXPECT_EQ(read("out.bas"), "1 PRINT 1\n50 PRINT 2\n51 PRINT 3\n");
  // A program loaded without numbers is saved without them, with the loop body indented by two
  // spaces; LINE ON writes the numbers 1 to 3.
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
  // The first SAVE may lay the text out differently from the source, so the second SAVE is
  // compared with the first and not with text.
  std::string once = read("round2.bas");
  s.run("LOAD \"round2.bas\"");
  s.run("SAVE \"round3.bas\"");
  EXPECT_EQ(read("round3.bas"), once);
  // A quote inside a literal has to be saved as an escape, since a bare one would end the literal
  // on the next LOAD.
  EXPECT_NE(once.find("\\x22quote"), std::string::npos);
}

TEST(ProgramFiles, CharacterSets) {
  Session s;
  // The literal holds the raw byte B0 and then the four characters of the BASIC escape for it.
  // With FONT 0 both become U+2591, which is E2 96 91 in UTF-8.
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
  // The length is passed because the text starts with NUL bytes and would otherwise count as
  // empty.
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
    // Listing after each command ties a lost program to the command that lost it.
    EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n") << c.cmd;
  }
  // A line that is longer than the store can hold: its text, the
  // tokeniser's report, one OK.
  std::string out = s.run("LOAD \"wide.bas\"");
  // Ten characters reach up to and including the opening quote, so the check does not depend on
  // how the long text is shown.
  EXPECT_EQ(out.compare(0, 10, wide, 0, 10), 0) << out;
  // The expected ending is 22 characters long, counting its three newlines.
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
  // The key is queued before the command starts, so the load finds it waiting.
  key_push(3);
  EXPECT_EQ(s.run("LOAD \"big.bas\""), "Break\nOK\n");
  EXPECT_EQ(s.run("LIST"), "10 PRINT \"kept\"\nOK\n");
  s.run("LOAD \"big.bas\"");
  EXPECT_EQ(s.run("LIST 2000"), "2000 PRINT 1999\nOK\n");
}

TEST(ProgramFiles, AnEmptyProgramSavesAndLoads) {
  Session s;
  EXPECT_EQ(s.run("SAVE \"empty.bas\""), "OK\n");
  // This alone would also pass with no file at all; the LOAD below, which reports no error, shows
  // that the file exists.
  EXPECT_EQ(read("empty.bas"), "");
  s.type("10 PRINT 1");
  EXPECT_EQ(s.run("LOAD \"empty.bas\""), "OK\n");
  EXPECT_EQ(s.run("LIST"), "OK\n");
  s.type("10 EXEC \"empty.bas\":PRINT \"after\"");
  EXPECT_EQ(s.run("RUN"), "after\nOK\n");
}

TEST(ProgramFiles, SaveFailuresKeepTheFile) {
  Session s;
  s.typeAll("10 A=1\n20 B=2");
  write("keep.bas", "old\n");
  EXPECT_EQ(s.run("SAVE \"keep.bas\" 20-10"), "Illegal value (from 20 to -1)\nOK\n");
  // The old text is read back after each refused SAVE because opening the file for writing before
  // checking the arguments would already have emptied it.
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
  // Printing A after the word shows whether the variables survived the way the file was started.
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
  // err is a global shared by both interpreters, so the code left from sub is cleared before s
  // runs anything.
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

namespace {

// The program's code line by line, with each name in place of its index,
// so that programs whose name tables filled in another order compare
// equal word for word.
std::vector<std::string> code_of(Basic *b) {
  std::vector<std::string> lines;
  // A stored line starts with its length in words, then its number, then a word whose low byte is
  // the indentation; the tokens begin at the fourth word. A length of 0 ends the program.
  for (uint32_t *lp = b->getlp(0); *lp; lp += *lp) {
    std::string l = std::to_string(lp[1]) + " indent " + std::to_string(lp[2] & 0xFF) + ":";
    for (uint32_t *p = lp + 3;;) {
      token_t t = *p;
      int size = token_size(p);
      l += " " + std::to_string(t);
      // A negative size marks a token that ends the line. Apart from TOK_EOL, such a token has a
      // count in p[1] and that many words after it; starting at i = 0 puts the count itself into
      // the string too, so a REM with the text x adds 1 and the code of x.
      if (size < 0) {
        if (t != TOK_EOL)
          for (uint32_t i = 0; i <= p[1]; i++) l += " " + std::to_string(p[1 + i]);
        break;
      }
      // Stays null for tokens whose words are compared as plain numbers.
      const VarNames *names = nullptr;
      switch (t) {
      case TOK_NUMVAR: case TOK_LOCAL_NUMVAR: names = &b->nvar_names; break;
      case TOK_STRVAR: case TOK_LOCAL_STRVAR: names = &b->svar_names; break;
      case TOK_NUMARRAY: names = &b->num_arr_names; break;
      case TOK_STRARRAY: names = &b->str_arr_names; break;
      case TOK_NUMLIST: case TOK_NUMLIST_REF: names = &b->num_lst_names; break;
      case TOK_STRLIST: case TOK_STRLIST_REF: names = &b->str_lst_names; break;
      case I_LABEL: names = &b->label_names; break;
      case I_CALL: case I_FN: case I_PROC: names = &b->proc_names; break;
      default: break;
      }
      // Word 0 is the token, already added. A name index sits in word 1, or in word 2 when a
      // three-word token has I_LABEL as word 1.
      for (int i = 1; i < size; i++) {
        if (names && i == 1) l += std::string(" ") + names->name(p[1]);
        else if (size == 3 && p[1] == I_LABEL && i == 2) l += std::string(" &") + b->label_names.name(p[2]);
        else l += " " + std::to_string(p[i]);
      }
      p += size;
    }
    lines.push_back(l);
  }
  return lines;
}

// Control bytes as escapes, for the report of a failed case.
std::string shown(const std::string &s) {
  std::string out;
  // The unsigned type keeps bytes from 0x80 up positive, so E9 prints as <e9> and fits the buffer.
  for (unsigned char c : s) {
    char b[8];
    if (c < 0x20 || c >= 0x7f) { snprintf(b, sizeof b, "<%02x>", c); out += b; }
    else out += (char)c;
  }
  return out;
}

// SAVE and LOAD give back the program word for word, LOAD reporting no
// error.  Returns whether they did.
bool expect_round_trip(Session &s, const std::string &what) {
  // Must be taken before the LOAD, which replaces the program inside s.b.
  std::vector<std::string> before = code_of(s.b);
  std::string saving = s.run("SAVE \"rt.bas\"");
  std::string saved = read("rt.bas");
  std::string loading = s.run("LOAD \"rt.bas\"");
  std::vector<std::string> after = code_of(s.b);
  // The checks wait until all steps are done, so that a failure can show the saved text next to
  // the difference.
  EXPECT_EQ(saving, "OK\n") << shown(what);
  EXPECT_EQ(loading, "OK\n") << shown(what) << "\nsaved as\n" << shown(saved);
  EXPECT_EQ(after, before) << shown(what) << "\nsaved as\n" << shown(saved);
  return saving == "OK\n" && loading == "OK\n" && after == before;
}

TEST(ProgramFiles, TrickyProgramsSaveAndLoadBack) {
  const std::string tabs(70, '\t'), wide(235, 'x');
  // file is loaded first and typed is then entered at the prompt, for lines that have to join a
  // loaded program or are tested as typed input. Either may be empty.
  struct { const char *what; std::string file, typed; } cases[] = {
    {"a comment after a one-line IF",
     "10 IF 1 THEN REM note\n20 IF A THEN PRINT A REM x\n30 IF A GOTO &L REM q\n40 &L IF A THEN B=1 ' c\n"
     "50 IF A THEN IF B THEN PRINT 1 ELSE PRINT 2 REM two\n", ""},
    {"raw TAB bytes in a literal", "10 A$=\"" + tabs + "\"\n", ""},
    {"indentation past the typed length",
     "FOR I=1 TO 2\nFOR J=1 TO 2\nFOR K=1 TO 2\nA$=\"" + wide + "\"\nNEXT\nNEXT\nNEXT\n", ""},
    {"quotes, control codes and bytes that are no UTF-8",
     "10 A$=\"q\\x22uote\\x00\\x01\\x1b[0m\\\\ \\R\"+\"\xE9t\xE9\"+\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"\n"
     "20 REM \xE9t\xE9 \x01\n30 PRINT \"\\x09A\";\"\\x0a\" ' \xff\n", ""},
    {"labels", "&START\nGOTO &START\nON X GOSUB &A,&B\nRESTORE &D\n&A RETURN\n&B RETURN\n&D DATA 1\n", ""},
    {"hex", "10 A=$FF+$0100+$12345678+$0:B=$ C\n", "20 $\x0b" "B$\n"},
    {"locals, lists and procedures",
     "PROC P(A,B$)\n@X=A:@Y$=B$+@Y$\nRETURN @X\nCALL P(1,\"x\")\nX=FN P(2,\"y\")+FN Q\n"
     "~L=[1,2]:~S$(0)=\"x\":PRINT ~L(1);~S$;~L\n", ""},
    {"# lines", "#!/usr/bin/quorvel\n# REQUIRE \"nomodule\"\nA=1:#note\n", ""},
    {"big and tiny numbers",
     "10 A=1E300+1E-300+4.9E-324+1.7976931348623157E308+123456789012345678+0.1+1/3+007+3.\n"
     "20 PRINT 1 E:PRINT 1E5\n", ""},
    {"operators that touch", "", "10 A=B< >C:D=E> <F:G=H< =I\n"},
    {"variables before brackets", "", "10 PRINT A (1);B$ (2);~L (3);A[1]\n"},
    {"long names", "10 ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH=1\n", ""},
    {"numbered lines typed into a program without numbers", "PRINT 1\nPRINT 2\n", "10 PRINT 3\n3 7 PRINT\n"},
    {"indentation", "DO\nIF A THEN\nWHILE B\nB=B-1\nWEND\nELSE\nEXIT DO\nENDIF\nLOOP WHILE 0\n", ""},
    {"keyword case and jumps", "10 if a then 20 else 30\n20 print a:goto 10\n30 end\n", ""},
    {"an empty program", "", ""},
  };
  for (auto &c : cases) {
    Session s;
    write("case.bas", c.file);
    if (!c.file.empty()) {
      // Stops the whole test, because a round trip of a program that did not load would prove
      // nothing.
      ASSERT_EQ(s.run("LOAD \"case.bas\""), "OK\n") << c.what;
    }
    s.typeAll(c.typed);
    expect_round_trip(s, c.what);
  }
}

// Every program that ships with the sources (examples, benchmarks, golden
// programs) and loads saves and loads back.
TEST(ProgramFiles, ShippedProgramsSaveAndLoadBack) {
  namespace fs = std::filesystem;
  int loaded = 0;
  for (const char *dir : {"examples", "bench", "tests"}) {
    // The tests run in a scratch directory, so the folders are reached from QV_SOURCE_DIR and not
    // by relative paths.
    for (auto &e : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / dir)) {
      if (e.path().extension() != ".bas") continue;
      Session s;
      // A program that does not load without a report is passed over; the count at the end keeps
      // the test from succeeding with nearly everything passed over.
      if (s.run("LOAD \"" + e.path().string() + "\"") != "OK\n") continue;
      loaded++;
      expect_round_trip(s, e.path().string());
    }
  }
  EXPECT_GT(loaded, 30);
}

// Random lines, whatever the tokeniser takes: one SAVE and LOAD gives the
// same line back, so no round trip ever changes it.
TEST(ProgramFiles, RandomLinesSaveAndLoadBack) {
  std::vector<std::string> parts = {
    "A", "B$", "AB1", "BEEF", "E", "E5", "X_1", "@L", "@S$", "~L", "~S$", "&LBL", "FN P", "CALL Q",
    "0", "1", ".5", "1E5", "1e-300", "007", "123456789012345678", "3.", "$", "$FF", "$0B",
    "\"abc\"", "\"q\\x22\"", "\"\\x09A\"", "\"\t\"", "\"\xE9\"", "\"\\\\\"", "\"\\R\"", "\"",
    "\"\xC3\xA9\"", "\"\x01\x7f\"", "REM \xE9\x01", "' \x80", "+", "-", "*", "/", "^", "=", "<", ">", "<=", "<>", ">=", "<<", ">>", ":",
    ";", ",", "(", ")", "[", "]", "#", "'", "!", "?", "&", "~", "@", "\\",
    "IF", "THEN", "ELSE", "END", "ENDIF", "GOTO", "GOSUB", "REM", "PRINT", "FOR", "TO", "NEXT",
  };
  // Adds the keywords from the table, leaving out its null entries and I_REQUIRE.
  for (token_t t = 0; t < KW_BUILTIN_COUNT; t++)
    if (kwtbl_init[t] && t != I_REQUIRE) parts.push_back(kwtbl_init[t]);
  // The empty gap lets neighbours run together, so that "A" and "1" can form the name A1.
  const char *gaps[] = {"", " ", "\t", "\v", "  "};
  uint32_t seed = 2024;
  // The fixed seed repeats the same lines on every run of a build, so a failure can be reproduced.
  // The shift drops the low bits, which have short periods in a generator of this kind.
  auto rnd = [&](uint32_t n) { seed = seed * 1103515245u + 12345u; return (seed >> 8) % n; };
  Session s;
  int tried = 0, failures = 0;
  // Ends early after five failures, which keeps one broken rule from filling the report.
  for (int i = 0; i < 3000 && failures < 5; i++) {
    std::string line;
    for (uint32_t k = 1 + rnd(10); k > 0; k--) line += gaps[rnd(5)] + parts[rnd((uint32_t)parts.size())];
    s.run("NEW");
    s.type("10 " + line);
    // A line that was refused is not in the program and does not count as tried.
    if (!s.b->getlpByLineNum(10)) continue;
    tried++;
    if (!expect_round_trip(s, line)) failures++;
  }
  EXPECT_GT(tried, 1000);
}

}  // namespace
