/*
 * Converts a time to local calendar fields with localtime_r, afresh on each call, adding 1900 to
 * years and 1 to zero-based months and weekdays.
 */
#include "sdl/Time.h"

static struct tm local(time_t t) {
  struct tm tm = {};
  localtime_r(&t, &tm);
  return tm;
}

int year(time_t t) { return local(t).tm_year + 1900; }
int month(time_t t) { return local(t).tm_mon + 1; }
int day(time_t t) { return local(t).tm_mday; }
int weekday(time_t t) { return local(t).tm_wday + 1; }
int hour(time_t t) { return local(t).tm_hour; }
int minute(time_t t) { return local(t).tm_min; }
int second(time_t t) { return local(t).tm_sec; }
