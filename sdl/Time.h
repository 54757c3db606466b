// Calendar parts of a time in seconds since the epoch, in local time.
#pragma once
#include <ctime>

int year(time_t t);     // for example 2024
int month(time_t t);    // 1 to 12
int day(time_t t);      // 1 to 31
int weekday(time_t t);  // 1 (Sunday) to 7 (Saturday)
int hour(time_t t);     // 0 to 23
int minute(time_t t);   // 0 to 59
int second(time_t t);   // 0 to 60
