/*
 * Checks the text of error reports for direct lines, stored lines and redirected output, and how
 * the top loop treats lines at the length limit.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "session.h"
#include "system/user_files.h"

namespace {

TEST(ErrorReport, Styles) {
  Session s;
  EXPECT_EQ(s.run("A=1"), "OK\n");
  EXPECT_EQ(s.run("THEN"), "Syntax error (expected command)\nOK\n");
  s.type("10 THEN");
  // No column when the position is still the line's first token.
  EXPECT_EQ(s.run("RUN"), "Syntax error in 10 (expected command)\n10 THEN\nOK\n");
  s.type("10 A=1:B=1/0");
  EXPECT_EQ(s.run("RUN"), "Division by zero in 10\n10 A=1:B=1/0\nOK          ^\n");
  s.type("10 X");
  EXPECT_EQ(s.run("RUN"), "Unknown command in 10 (X)\n10 X\nOK  ^\n");
  s.type("1 Y");
  s.type("10");
  EXPECT_EQ(s.run("RUN"), "Unknown command in 1 (Y)\n1 Y\nOK ^\n");
}

TEST(ErrorReport, CodesWithoutMessage) {
  Session s;
  EXPECT_EQ(s.run("ERROR 200"), "Error 200\nOK\n");
  EXPECT_EQ(s.run("ERROR 0"), "OK\n");
}

TEST(ErrorReport, RedirectedOutputGetsTheWholeReport) {
  Session s;
  user_files[3].f = fopen("report.txt", "w");
  redirect_output_file = 3;
  s.type("10 A=1:B=1/0");
  s.run("RUN");
  // The redirection ends before the stream is closed, so that nothing is printed through a closed
  // file; fclose also flushes the report for the reader below.
  redirect_output_file = -1;
  fclose(user_files[3].f);
  user_files[3].f = nullptr;
  std::ifstream f("report.txt");
  std::stringstream ss;
  ss << f.rdbuf();
  // A file has no cursor to move back, so the caret keeps its own row, after 12 blanks for the 12
  // characters of the line.
  EXPECT_EQ(ss.str(), "Division by zero in 10\n10 A=1:B=1/0\n            ^\nOK\n");
  EXPECT_EQ(s.out(), "");
}

TEST(ErrorReport, TopLoopLines) {
  FILE *in = fmemopen((void *)"", 0, "r");
  Session s;
  std::string l255(255, 'A'), l256(256, 'A');
  // "A=" and 253 letters make exactly 255 bytes; the second line is one byte over.
  std::string input = "A=" + l255.substr(2) + "\n" + l256 + "\n   \n";
  FILE *f = fmemopen((void *)input.data(), input.size(), "r");
  TextBufferConsole screen(f);
  con = &screen;
  s.b->toploop();
  std::string out = screen.text();
  // The local screen is destroyed before s, so con must not keep pointing to it.
  con = &s.screen;
  fclose(f);
  fclose(in);
  EXPECT_NE(out.find("Line too long"), std::string::npos);
  // The 255-byte line is accepted and runs; the blank line is an empty
  // statement.
  EXPECT_EQ(out.find("Line too long"), out.rfind("Line too long"));
}

}  // namespace
