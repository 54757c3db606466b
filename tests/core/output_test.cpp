/*
 * Checks how numbers, characters and line ends are printed, mostly through device 3, which
 * collects its output in tbuf where a test can read it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "session.h"

namespace {

// What a printing call leaves in device 3's buffer.
template <class F> std::string on_dev3(F f) {
  // Without the reset the text of an earlier call would stand in front.
  tbuf_reset();
  f();
  return std::string(tbuf, tbuf_pos);
}

TEST(Output, NumberFormats) {
  EXPECT_EQ(on_dev3([] { putnum(2, 5, 3); }), "    2");
  // The width also sets the significant digits: 5 digits give 3.1416, which is six characters
  // long.
  EXPECT_EQ(on_dev3([] { putnum(3.14159265, 5, 3); }), "3.1416");
  // A negative width pads with zeros.
  EXPECT_EQ(on_dev3([] { putnum(2, -5, 3); }), "00002");
  EXPECT_EQ(on_dev3([] { putnum(1.0 / 3, 0, 3); }), "0.333333333");
  EXPECT_EQ(on_dev3([] { putnum(2147483648.0, 0, 3); }), "2.14748365e+09");
  EXPECT_EQ(on_dev3([] { putnum(-2.5, 0, 3); }), "-2.5");
  EXPECT_EQ(on_dev3([] { putint(42, 5, 3); }), "   42");
  EXPECT_EQ(on_dev3([] { putHexnum(255, 4, 3); }), "00FF");
  EXPECT_EQ(on_dev3([] { putBinnum(5, 0, 3); }), "101");
  EXPECT_EQ(on_dev3([] { putBinnum(5, 8, 3); }), "00000101");
  // Without a width leading zeros are dropped, so zero itself prints nothing.
  EXPECT_EQ(on_dev3([] { putBinnum(0, 0, 3); }), "");
  EXPECT_EQ(on_dev3([] { putlinenum(4294967295u, 3); }), "4294967295");
}

TEST(Output, ScratchBufferKeepsItsEnd) {
  tbuf_reset();
  for (int i = 0; i < 300; i++) c_putch('x', 3);
  // Of 300 characters 255 are kept and the rest dropped, leaving room for the final zero byte.
  EXPECT_EQ(tbuf_pos, 255);
  EXPECT_EQ(tbuf[255], 0);
  EXPECT_EQ(strlen(tbuf), 255u);
  tbuf_reset();
}

TEST(Output, LineEnds) {
  testing::internal::CaptureStdout();
  newline(1);
  newline(7);
  c_putch(0x20AC, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n\xE2\x82\xAC");
}

TEST(Output, TrailingBlanks) {
  char a[] = "   ", b[] = "", c[] = "ab  ";
  // A string of nothing but blanks keeps its first one.
  EXPECT_STREQ(tlimR(a), " ");
  EXPECT_STREQ(tlimR(b), "");
  EXPECT_STREQ(tlimR(c), "ab");
  EXPECT_TRUE(c_isprint(' '));
  EXPECT_FALSE(c_isprint(127));
  EXPECT_FALSE(c_isprint(31));
}

TEST(Output, ClsOnlyOnTheScreen) {
  Session s;
  s.run("PRINT 1");
  EXPECT_EQ(s.run("PRINT \"x\":CLS:PRINT \"y\""), "y\nOK\n");
}

}  // namespace
