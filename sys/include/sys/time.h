/*
 * Gives wall-clock time as whole seconds plus microseconds from 0 to 999999.
 */
#ifndef _SYS_TIME_H
#define _SYS_TIME_H
#include <sys/types.h>
struct timeval {
  time_t tv_sec;
  suseconds_t tv_usec;
};
int gettimeofday(struct timeval *tv, void *tz);
#endif
