// Number-to-text conversions for the byte string and its callers.
#include "numtext.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

static const char digits[] = "0123456789abcdef";

// Digits of value in radix, behind a "-" when negative is set.
static char *to_text(unsigned long value, bool negative, char *buf, int radix) {
  char tmp[NUMTEXT_INT_SIZE];
  int n = 0;
  char *p = buf;
  if (radix < 2 || radix > 16) {
    *buf = 0;
    return buf;
  }
  do {
    tmp[n++] = digits[value % (unsigned)radix];
    value /= (unsigned)radix;
  } while (value);
  if (negative) *p++ = '-';
  while (n) *p++ = tmp[--n];
  *p = 0;
  return buf;
}

char *itoa(int value, char *buf, int radix) {
  unsigned long mag = value < 0 ? 0ul - (unsigned long)(long)value : (unsigned long)value;
  return to_text(mag, value < 0, buf, radix);
}

char *ltoa(long value, char *buf, int radix) {
  // The magnitude is formed in unsigned arithmetic, so LONG_MIN works too.
  unsigned long mag = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
  return to_text(mag, value < 0, buf, radix);
}

char *utoa(unsigned int value, char *buf, int radix) { return to_text(value, false, buf, radix); }

char *ultoa(unsigned long value, char *buf, int radix) { return to_text(value, false, buf, radix); }

// Extra digits printed beyond prec: when they are not all zeros, rounding
// in printf cannot have carried into the digits that are kept, so cutting
// them off truncates the exact value.
static const int guard_digits = 20;

size_t fixed_to_text(double value, int width, unsigned prec, char *buf, size_t size) {
  // Worst cases: 309 integer digits plus point plus prec plus guard digits,
  // and the exact expansion of a rounded magnitude (at most about 900
  // fractional digits, since the magnitude is at least 0.5 * 10^-prec).
  char digits_buf[400 + 256 + guard_digits];
  char exact_buf[320 + 1100];
  char text[NUMTEXT_FIXED_SIZE];
  const char *num;
  size_t n = 0, total, pad = 0;

  if (prec > 255) prec = 255;
  if (isnan(value)) {
    strcpy(text, "nan");
    n = 3;
    width = 0;
  } else if (isinf(value)) {
    strcpy(text, "inf");
    n = 3;
    width = 0;
  } else {
    double m = fabs(value) + 0.5 * pow(10.0, -(double)prec);
    const char *point;
    size_t int_digits;
    snprintf(digits_buf, sizeof digits_buf, "%.*f", (int)prec + guard_digits, m);
    num = digits_buf;
    point = strchr(num, '.');
    bool all_zero = true;
    for (int i = 1; i <= guard_digits; i++)
      if (point[prec + i] != '0') all_zero = false;
    if (all_zero) {
      snprintf(exact_buf, sizeof exact_buf, "%.1100f", m);
      num = exact_buf;
      point = strchr(num, '.');
    }
    int_digits = (size_t)(point - num);
    if (value < 0) text[n++] = '-';
    memcpy(text + n, num, int_digits);
    n += int_digits;
    if (prec) {
      memcpy(text + n, point, prec + 1);
      n += prec + 1;
    }
  }
  text[n] = 0;
  if (width < 0) {
    width = -width;
  } else if ((size_t)width > n) {
    pad = (size_t)width - n;
  }
  size_t right_pad = (size_t)width > n + pad ? (size_t)width - n - pad : 0;
  total = pad + n + right_pad;
  if (size == 0) return total;
  size_t pos = 0;
  for (size_t i = 0; i < pad && pos + 1 < size; i++) buf[pos++] = ' ';
  for (size_t i = 0; i < n && pos + 1 < size; i++) buf[pos++] = text[i];
  for (size_t i = 0; i < right_pad && pos + 1 < size; i++) buf[pos++] = ' ';
  buf[pos] = 0;
  return total;
}

char *dtostrf(double value, signed char width, unsigned char prec, char *buf) {
  fixed_to_text(value, width, prec, buf, NUMTEXT_FIXED_SIZE);
  return buf;
}
