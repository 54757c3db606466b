// Pins, buses and the serial port on a host that has none: operand checks
// as on hardware, then "Not supported" or nothing.
#include <gtest/gtest.h>
#include <cstring>
#include "session.h"
#include "system/qv_io.h"

namespace {

// One line typed at the prompt and the exact text it must leave on the screen, from any error
// report down to the closing OK.
struct Case {
  const char *line;
  const char *screen;
};

class IoLines : public ::testing::TestWithParam<Case> {};

// Each row gets a Session of its own, so a pin mode, bus or port setting from one row cannot
// affect the next.
TEST_P(IoLines, PrintWhatTheyShould) {
  Session s;
  EXPECT_EQ(s.run(GetParam().line), GetParam().screen) << GetParam().line;
}

// Operands are checked before the host refuses: GPIN(0, 16) reports the range, while GPIN(0, 15)
// passes the check and gets "Not supported". An error inside PRINT comes after a line feed, even
// when nothing has been printed yet; after "[" the report therefore starts on the next row.
const Case io_cases[] = {
  {"GPOUT 1, 2, 3", "Not supported\nOK\n"},
  {"GPOUT 1, 2", "Syntax error (expected \",\")\nOK\n"},
  {"PRINT GPIN(0, 16)", "\nIllegal value (from 0 to 15)\nOK\n"},
  {"PRINT GPIN(0, 15)", "\nNot supported\nOK\n"},
  {"PRINT GPIN 0, 1", "\n'(' or ')' expected\nOK\n"},
  {"GPMODE 1, 2, 3", "Not supported\nOK\n"},
  {"PRINT ANA(1)", "\nNot supported\nOK\n"},
  {"I2CBUS 1", "Not supported\nOK\n"},
  {"PRINT I2CW(128, \"x\")", "\nIllegal value (from 0 to 127)\nOK\n"},
  {"PRINT I2CW(-1, \"x\")", "\nIllegal value (from 0 to 127)\nOK\n"},
  {"PRINT I2CW(80, \"x\")", "\nNot supported\nOK\n"},
  {"PRINT I2CW(80, 5)", "\nType mismatch\nOK\n"},
  {"PRINT \"[\"; I2CR(80, \"\", 4); \"]\"", "[\nNot supported\nOK\n"},
  {"PRINT \"[\"; I2CR(80, \"ab\", 4); \"]\"", "[\nNot supported\nOK\n"},
  {"PRINT I2CR(80, \"\", -1)", "\nIllegal value (min 0)\nOK\n"},
  {"PRINT I2CR(128, \"\", 1)", "\nIllegal value (from 0 to 127)\nOK\n"},
  {"SPIDEV 0", "Not supported\nOK\n"},
  {"SPIW \"abc\": PRINT \"sent\"", "sent\nOK\n"},
  {"SPIW 5", "Type mismatch\nOK\n"},
  {"SPICONFIG 1, 1000000, 3: PRINT \"set\"", "set\nOK\n"},
  {"SPICONFIG 1, 2", "Syntax error (expected \",\")\nOK\n"},
  {"SMODE 921601", "Illegal value (from 0 to 921600)\nOK\n"},
  {"SMODE 9600, 64", "Illegal value (from 0 to 63)\nOK\n"},
  {"SMODE 9600, 63: SMODE 0: PRINT \"ok\"", "ok\nOK\n"},
  {"PRINT SREAD, SREAD(), SREADY, SREADY()", "-1      -1      0       0\nOK\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, IoLines, ::testing::ValuesIn(io_cases));

// The variables are stored in the order they are assigned, so var[0] is A$ and var[1] is B$. The
// count is asserted first because the lines below index the array.
TEST(IoStatements, SpiTransferGivesZeroBytesOfTheSentLength) {
  Session s;
  EXPECT_EQ(s.run("A$ = SPIRW$(\"hello\"): B$ = SPIRW$(\"\")"), "OK\n");
  ASSERT_EQ(s.b->svar.count, 2u);
  EXPECT_EQ(s.b->svar.var[0]->length(), 5u);
  // memcmp with a length is needed here: a string comparison would stop at the first zero byte.
  EXPECT_EQ(memcmp(s.b->svar.var[0]->c_str(), "\0\0\0\0\0", 5), 0);
  EXPECT_EQ(s.b->svar.var[1]->length(), 0u);
}

// 321 is 256 + 65, so its low byte is 65, the letter A; 10 is the newline.
TEST(IoStatements, SwriteWritesTheLowByteToStandardOutput) {
  Session s;
  testing::internal::CaptureStdout();
  s.run("SWRITE 321: SWRITE 10");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "A\n");
}

// Native code sees the reason in err as well as in the result.
TEST(IoInterface, FailuresSetErrAndLeaveBuffersAlone) {
  struct Call { const char *name; int (*fn)(); int result; uint8_t error; };
  // Static, so that the lambdas below can use it without a capture; only a lambda without captures
  // converts to the plain function pointer in Call.
  static char buf[4];
  const Call calls[] = {
    {"gpio_set_pin", [] { return qv_gpio_set_pin(0, 1, 1); }, -1, ERR_NOT_SUPPORTED},
    {"gpio_get_pin", [] { return qv_gpio_get_pin(0, 1); }, -1, ERR_NOT_SUPPORTED},
    {"gpio_set_pin_mode", [] { return qv_gpio_set_pin_mode(0, 1, 2); }, -1, ERR_NOT_SUPPORTED},
    {"i2c_write", [] { return qv_i2c_write(5, "ab", 2); }, -1, ERR_NOT_SUPPORTED},
    {"i2c_read", [] { return qv_i2c_read(5, buf, 4); }, -1, ERR_NOT_SUPPORTED},
    {"spi_write", [] { return qv_spi_write("ab", 2); }, 0, 0},
    {"spi_transfer", [] { return qv_spi_transfer("ab", buf, 2); }, 0, 0},
    {"spi_set_freq", [] { return qv_spi_set_freq(1000); }, 0, 0},
    {"spi_set_mode", [] { return qv_spi_set_mode(3); }, 0, 0},
    {"i2c_select_bus", [] { return qv_i2c_select_bus(1); }, 0, 0},
    {"spi_select_device", [] { return qv_spi_select_device(1); }, 0, 0},
  };
  for (const Call &c : calls) {
    // The buffer and err are set again before each call, so that nothing left by an earlier call
    // can pass for the result of this one. spi_transfer must leave "wxyz" in place too, although
    // it reports success.
    memcpy(buf, "wxyz", 4);
    err = 0;
    EXPECT_EQ(c.fn(), c.result) << c.name;
    EXPECT_EQ(err, c.error) << c.name;
    EXPECT_EQ(memcmp(buf, "wxyz", 4), 0) << c.name;
  }
  err = 0;
  // This call stands outside the table because only err is checked after it.
  qv_spi_set_bit_order(1);
  EXPECT_EQ(err, 0);
}

}  // namespace
