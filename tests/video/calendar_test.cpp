// The calendar helpers of the console interface break times down in local
// time.
#include <gtest/gtest.h>
#include <cstdlib>
#include "sdl/Time.h"

namespace {

TEST(Calendar, PartsOfATimeInLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  // 2024-02-29 23:59:58 UTC, a Thursday.
  time_t t = 1709251198;
  EXPECT_EQ(year(t), 2024);
  EXPECT_EQ(month(t), 2);
  EXPECT_EQ(day(t), 29);
  EXPECT_EQ(weekday(t), 5);
  EXPECT_EQ(hour(t), 23);
  EXPECT_EQ(minute(t), 59);
  EXPECT_EQ(second(t), 58);
  EXPECT_EQ(weekday(0), 5);  // 1970-01-01 was a Thursday too
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  EXPECT_EQ(month(t), 3);
  EXPECT_EQ(day(t), 1);
  EXPECT_EQ(weekday(t), 6);
  EXPECT_EQ(hour(t), 8);
}

}  // namespace
