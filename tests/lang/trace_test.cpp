/*
 * Checks what a traced or profiled program prints and what the heartbeat bar draws. Most tests
 * type a program into a Session, run it and compare the text that comes out; the bar test fills
 * event_profile by hand and records the border calls instead. The trace and profile switches, the
 * redirection and the profile hooks are globals rather than parts of a Session, so the tests put
 * them back at the end.
 */
#include <gtest/gtest.h>
#include <regex>
#include <vector>
#include "program_cases.h"
#include "trace.h"
#include "system/user_files.h"

namespace {

TEST(Trace, LineNumbersOfThePath) {
  const Case cases[] = {
    {"5 TRON\n10 PRINT 1\n20 GOTO 40\n30 PRINT 2\n40 TROFF", "10 1\n20 40 OK\n"},
    {"5 TRON\n10 GOSUB 100\n20 TROFF:END\n100 RETURN", "10 100 10 20 OK\n"},
    {"5 TRON\n10 I=0\n20 WHILE I<2:I=I+1\n30 WEND\n40 TROFF", "10 20 30 20 30 30 40 OK\n"},
    {"5 TRON\n10 DO\n20 EXIT DO\n30 LOOP\n40 TROFF", "10 20 30 40 OK\n"},
    {"5 TRON\n10 X=FN F(1)\n20 TROFF:END\n30 PROC F(N)\n40 RETURN 1", "10 30 40 10 20 OK\n"},
    {"5 TRON\n10 ON ERROR GOTO 100\n20 ERROR 5\n30 TROFF:END\n100 RESUME", "10 20 100 20 30 OK\n"},
    // Line numbers print whole, as in a listing.
    {"5 TRON\n10 GOTO 1234567891\n1234567891 TROFF", "10 1234567891 OK\n"},
    {"5 TRON\n4294967294 TROFF", "4294967294 OK\n"},
  };
  expectAll(cases);
  // Should a case stop before its TROFF, the switch would stay on and put line numbers into the
  // output of later tests.
  trace_enabled = 0;
}

TEST(Trace, StaysOnAcrossRuns) {
  Session s;
  s.typeAll("10 PRINT 1");
  s.run("TRON");
  EXPECT_EQ(s.run("RUN"), "10 1\nOK\n");
  s.run("TROFF");
  EXPECT_EQ(s.run("RUN"), "1\nOK\n");
}

// With the output redirected to a user file, the trace and the profile
// list go into the file.
TEST(Trace, IntoTheRedirectedFile) {
  Session s;
  s.typeAll("10 TRON\n20 PRINT 1\n30 TROFF\n40 PROFILE LIST\n50 END\n60 PROC P:RETURN");
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  user_files[5].f = f;
  redirect_output_file = 5;
  s.b->irun(nullptr, false, true);
  // Both globals are reset before fclose, so that no later output goes to a closed file.
  redirect_output_file = -1;
  user_files[5].f = nullptr;
  rewind(f);
  char buf[256] = {0};
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "20 1\n30          0 P\n");
  EXPECT_EQ(s.out(), "");
}

TEST(Profile, ListAndErrors) {
  Session s;
  EXPECT_EQ(s.run("PROFILE LIST"), "OK\n");
  s.typeAll("10 PROFILE ON\n20 CALL P:CALL P\n30 PROFILE OFF\n40 PROFILE LIST\n50 END\n"
            "60 PROC P:FOR I=1 TO 2000:NEXT:RETURN\n70 PROC NEVER:RETURN");
  std::string out = s.run("RUN");
  // The time varies from run to run, so the pattern asks only for a number above zero for P; NEVER
  // is listed although it was not called.
  EXPECT_TRUE(std::regex_match(out, std::regex(" {0,9}[1-9][0-9]* P\n         0 NEVER\nOK\n"))) << out;
  EXPECT_EQ(s.run("PROFILE X"), "Syntax error (expected ON, OFF or LIST)\nOK\n");
  // A run rebuilds the table and clears the times.
  s.typeAll("10 PROFILE LIST\n20 END");
  EXPECT_EQ(s.run("RUN"), "         0 P\n         0 NEVER\nOK\n");
  profile_enabled = 0;
}

std::vector<std::vector<int>> border_calls;
void record_border(int lum, int col, int start, int width) { border_calls.push_back({lum, col, start, width}); }
int width_100() { return 100; }

// 16666 us over 100 pixels: 167 us a pixel.
TEST(Profile, HeartbeatBar) {
  // The stamps give phases of 334, 0, 1670, 0, 167 and 0 us, which are 2, 0, 10, 0, 1 and 0
  // pixels. Empty phases draw nothing, and a last call fills the 87 pixels left from 13 on.
  profile_border = record_border;
  profile_display_width = width_100;
  const uint32_t stamps[7] = {1000, 1000 + 334, 1000 + 334, 1000 + 334 + 1670, 1000 + 2004,
                              1000 + 2004 + 167, 1000 + 2004 + 167};
  for (int i = 0; i < 7; i++) event_profile[i] = stamps[i];
  border_calls.clear();
  Session s;
  s.b->draw_profile();
  std::vector<std::vector<int>> expected = {
    {112, 76, 0, 2}, {112, 228, 2, 10}, {112, 124, 12, 1}, {32, 0, 13, 87}};
  EXPECT_EQ(border_calls, expected);
  // A phase longer than the frame fills the width and no more.
  event_profile[1] = event_profile[0] + 1000000;
  for (int i = 2; i < 7; i++) event_profile[i] = event_profile[1];
  border_calls.clear();
  s.b->draw_profile();
  expected = {{112, 76, 0, 100}};
  EXPECT_EQ(border_calls, expected);
  profile_border = nullptr;
  profile_display_width = nullptr;
}

}  // namespace
