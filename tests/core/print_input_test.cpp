#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include "session.h"
#include "system/user_files.h"

namespace {

TEST(Print, Items) {
  struct { const char *line, *out; } cases[] = {
    {"PRINT", "\nOK\n"},
    {"PRINT 1;", "1OK\n"},
    {"PRINT 1,", "1       OK\n"},
    {"PRINT 1,2", "1       2\nOK\n"},
    {"PRINT 1 2", "1\nSyntax error (expected separator)\nOK\n"},
    {"PRINT 1e9;\" \";123456789", "1e+09 123456789\nOK\n"},
    {"PRINT USING \"##.##\";3.14159", " 3.14\nOK\n"},
    {"PRINT USING \"$###.##\";3.14159", "$  3.14\nOK\n"},
    {"PRINT USING \"##,###\";1234", " 1234,\nOK\n"},
    {"PRINT USING \"#.#.#\";1", "USING format error (multiple periods)\nOK\n"},
    {"PRINT USING \"##\"", "OK\n"},

    {"PRINT \"abc\";TAB(10);\"x\"", "abc       x\nOK\n"},
    {"PRINT \"abcdefghijkl\";TAB(10);\"x\"", "abcdefghijklx\nOK\n"},
    {"PRINT TAB(-5);\"x\"", "x\nOK\n"},
    {"PRINT #256,1", "Illegal value (from 0 to 255)\nOK\n"},
    {"PRINT #3,1", "File not open\nOK\n"},
    {"? 5", "5\nOK\n"},
  };
  for (auto &c : cases) {
    Session s;
    EXPECT_EQ(s.run(c.line), c.out) << c.line;
  }
}

TEST(Print, SprintGoesToStandardOutput) {
  Session s;
  testing::internal::CaptureStdout();
  s.run("SPRINT \"host\";1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "host1\n\n");
}

// Runs a direct line with standard input taken from text.
std::string withInput(const std::string &line, const std::string &input) {
  FILE *in = fmemopen((void *)input.data(), input.size(), "r");
  Session s;
  TextBufferConsole screen(in);
  con = &screen;
  snprintf(lbuf, sizeof lbuf, "%s", line.c_str());
  s.b->enterLine();
  std::string out = screen.text();
  con = &s.screen;
  fclose(in);
  return out;
}

TEST(Input, Keyboard) {
  EXPECT_EQ(withInput("INPUT \"Name\";N$:PRINT \"<\";N$;\">\"", "Bob\n"), "NameBob\n<Bob>\nOK\n");
  EXPECT_EQ(withInput("INPUT A,B:PRINT A+B", "3,4\n"), "3,4\n7\nOK\n");
  EXPECT_EQ(withInput("INPUT A:PRINT A", "1a/e3\n"), "1e3\n1000\nOK\n");
  EXPECT_EQ(withInput("INPUT A:PRINT A", "-\n"), "-\n0\nOK\n");
  EXPECT_EQ(withInput("INPUT \"x\" N$", ""), "xSyntax error (expected \";\")\nOK\n");
  EXPECT_EQ(withInput("INPUT @A", ""), "Syntax error (expected variable)\nOK\n");
  // Backspace removes a whole character.
  EXPECT_EQ(withInput("INPUT N$:PRINT LEN2;N$", "a\xC3\xA9\x08z\n"), "az\n0az\nOK\n");
  // The input ends: the line ends instead of waiting for ever.
  EXPECT_EQ(withInput("INPUT N$:PRINT \"<\";N$;\">\"", "abc"), "abc\n<abc>\nOK\n");
  // A line longer than the buffer keeps its first 255 bytes; one that
  // ends in a character that does not fit is Line too long.
  std::string out = withInput("INPUT N$", std::string(300, 'x'));
  EXPECT_EQ(out, std::string(255, 'x') + "\nOK\n");
  out = withInput("INPUT N$", std::string(254, 'x') + "\xC3\xA9");
  EXPECT_NE(out.find("too long"), std::string::npos);
}

TEST(Input, RedirectedInputEnds) {
  // Console input redirected to a file: the end of the file ends the line
  // instead of being stored or waited on.
  Session s;
  {
    std::ofstream f("keys.txt");
    f << "12\nab";
  }
  user_files[5].f = fopen("keys.txt", "r");
  redirect_input_file = 5;
  std::string out = s.run("INPUT A:INPUT B$:INPUT C$:PRINT A;\"|\";B$;\"|\";C$;\"|\"");
  redirect_input_file = -1;
  fclose(user_files[5].f);
  user_files[5].f = nullptr;
  EXPECT_EQ(out, "12\nab\n\n12|ab||\nOK\n");
}

TEST(Input, FromAFile) {
  Session s;
  {
    std::ofstream f("in.txt");
    f << "-5\n1, 2\n0.1\nline one\r\nlast";
  }
  user_files[7].f = fopen("in.txt", "r");
  EXPECT_EQ(s.run("INPUT #7,A:INPUT #7,B,C:INPUT #7,D:PRINT A;\" \";B;\" \";C;\" \";D"), "-5 1 2 0.1\nOK\n");
  EXPECT_EQ(s.run("INPUT #7,L$:INPUT #7,M$:PRINT L$;\"|\";M$;\"|\""), "line one|last|\nOK\n");
  // At the end of the file a read stops with nothing.
  EXPECT_EQ(s.run("INPUT #7,E:INPUT #7,E$:PRINT E;E$;\"|\""), "0|\nOK\n");
  fclose(user_files[7].f);
  user_files[7].f = nullptr;
}

}  // namespace
