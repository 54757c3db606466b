/* Time of native code; struct tm has the host's layout. */
#ifndef _TIME_H
#define _TIME_H
#include <sys/types.h>
struct tm {
  int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
  long tm_gmtoff;
  const char *tm_zone;
};
time_t time(time_t *t);
struct tm *localtime(const time_t *t);
#endif
