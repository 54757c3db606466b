// Number-to-text conversions that the C library lacks. Each writes a
// NUL-terminated text into buf and returns buf.
#ifndef QUORVEL_NUMTEXT_H
#define QUORVEL_NUMTEXT_H

#include <stddef.h>

// Room that any integer conversion needs: 64 binary digits, a sign, a NUL.
const size_t NUMTEXT_INT_SIZE = 66;
// Room that dtostrf needs for any value, width and precision: 309 integer
// digits of the largest double, sign, point, 255 decimals, NUL.
const size_t NUMTEXT_FIXED_SIZE = 600;

// Digits in radix 2..16 ("0123456789abcdef", no leading zeros); any other
// radix gives "". The signed forms write "-" and the magnitude when the
// value is negative, in every radix.
char *itoa(int value, char *buf, int radix);
char *utoa(unsigned int value, char *buf, int radix);
char *ltoa(long value, char *buf, int radix);
char *ultoa(unsigned long value, char *buf, int radix);

// Fixed point: the magnitude plus 0.5 * 10^-prec, its integer digits, then
// "." and prec digits when prec is not 0, "-" in front of a negative value,
// blanks on the left up to width (on the right up to -width when width is
// negative). NaN gives "nan", infinities "inf", without padding.
// buf must hold NUMTEXT_FIXED_SIZE bytes.
char *dtostrf(double value, signed char width, unsigned char prec, char *buf);

// The same into a buffer of known size; returns the length of the whole
// text, which is cut to fit when size is too small. width may exceed 127.
size_t fixed_to_text(double value, int width, unsigned prec, char *buf, size_t size);

#endif
