// Integer and fixed-point text conversions.
#include "numtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct IntCase {
  // Wide enough for both int and unsigned input; is_signed picks the function. A value of -1 cast
  // to unsigned int becomes 4294967295, hence eight f digits in radix 16.
  long value;
  bool is_signed;
  int radix;
  const char *text;
};

TEST(NumText, IntegerDigitsInEveryRadix) {
  const IntCase cases[] = {
      {0, true, 10, "0"},
      {-255, true, 16, "-ff"},
      {255, true, 2, "11111111"},
      {-8, true, 8, "-10"},
      {INT_MIN, true, 10, "-2147483648"},
      {INT_MAX, true, 16, "7fffffff"},
      {-1, false, 16, "ffffffff"},
      {-1, false, 2, "11111111111111111111111111111111"},
      {12345, true, 1, ""},
      {12345, true, 17, ""},
      {12345, false, 0, ""},
  };
  for (const IntCase &c : cases) {
    // A radix outside 2 to 16 still writes a terminator, so the buffer holds an empty string and
    // not leftovers.
    char buf[NUMTEXT_INT_SIZE];
    if (c.is_signed)
      itoa((int)c.value, buf, c.radix);
    else
      utoa((unsigned int)c.value, buf, c.radix);
    EXPECT_STREQ(c.text, buf) << c.value << " radix " << c.radix;
  }
}

TEST(NumText, LongFormsFillTheirBufferAtMostExactly) {
  char buf[NUMTEXT_INT_SIZE];
  // The longest case: a sign, 64 binary digits and the terminator take 66 bytes. The magnitude is
  // 2 to the 63rd, a 1 with 63 zeros, which a long can't hold after negation.
  ltoa(LONG_MIN, buf, 2);
  EXPECT_EQ(std::string("-1") + std::string(63, '0'), buf);
  ltoa(LONG_MIN, buf, 10);
  EXPECT_STREQ("-9223372036854775808", buf);
  ultoa(ULONG_MAX, buf, 2);
  EXPECT_EQ(std::string(64, '1'), buf);
  ultoa(ULONG_MAX, buf, 16);
  EXPECT_STREQ("ffffffffffffffff", buf);
}

struct FixedCase {
  double value;
  // A minimum, not a limit: 123456.789 at width 4 still prints all 9 characters. A negative width
  // pads on the right.
  int width;
  unsigned prec;
  const char *text;
};

TEST(NumText, FixedPointRoundsByAddingHalfAUnit) {
  // Rounding works on the magnitude, so -1.25 gives -1.3 and 0.95 carries to 1.0. The sign
  // survives rounding to zero, as -0.00 shows, but the texts for NaN and infinity ignore both sign
  // and width.
  const FixedCase cases[] = {
      {2.5, 2, 0, " 3"},
      {-1.25, 3, 1, "-1.3"},
      {3.14159, 4, 2, "3.14"},
      {1.5, 4, 2, "1.50"},
      {0.0, 4, 2, "0.00"},
      {-0.004, 4, 2, "-0.00"},
      {0.95, 3, 1, "1.0"},
      {0.5, 2, 0, " 1"},
      {7, 8, 3, "   7.000"},
      {-7, -8, 1, "-7.0    "},
      {123456.789, 4, 2, "123456.79"},
      {NAN, 10, 2, "nan"},
      {INFINITY, 10, 2, "inf"},
      {-INFINITY, 10, 2, "inf"},
  };
  for (const FixedCase &c : cases) {
    char buf[NUMTEXT_FIXED_SIZE];
    fixed_to_text(c.value, c.width, c.prec, buf, sizeof buf);
    EXPECT_STREQ(c.text, buf) << c.value << " width " << c.width << " prec " << c.prec;
  }
}

TEST(NumText, FixedPointOfHugeValuesKeepsEveryDigit) {
  char expect[400], buf[NUMTEXT_FIXED_SIZE];
  snprintf(expect, sizeof expect, "%.0f", 1e300);
  std::string want = std::string("-") + expect + ".00";
  EXPECT_EQ(want.size(), fixed_to_text(-1e300, 4, 2, buf, sizeof buf));
  EXPECT_EQ(want, buf);

  snprintf(expect, sizeof expect, "%.0f", 1.7976931348623157e308);
  // dtostrf() takes no buffer size, so the caller must supply NUMTEXT_FIXED_SIZE bytes. This is a
  // near-worst case: 309 digits, a point and 255 decimals make 565 characters plus the terminator.
  dtostrf(1.7976931348623157e308, 0, 255, buf);
  std::string text(buf);
  EXPECT_EQ(strlen(expect) + 1 + 255, text.size());
  EXPECT_EQ(std::string(expect) + "." + std::string(255, '0'), text);
}

TEST(NumText, FixedPointCutsToTheGivenSize) {
  char buf[5];
  // The return value is the full length of "123456.79", not what was stored. A result not less
  // than the size therefore tells the caller that the text was cut.
  EXPECT_EQ(9u, fixed_to_text(123456.789, 0, 2, buf, sizeof buf));
  EXPECT_STREQ("1234", buf);
  EXPECT_EQ(3u, fixed_to_text(NAN, 0, 2, buf, 0));
}

}  // namespace
