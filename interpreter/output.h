// Output devices: 0 the text screen (or the file output is redirected to),
// 1 the host's standard output, 2 the graphics text cursor, 3 the scratch
// buffer tbuf, 4 the file layer's working file.
#pragma once
#include <cstddef>
#include <cstdint>

extern int32_t tbuf_pos;

void c_putch(int c, uint8_t devno = 0);
// One byte as it is where the device takes bytes (a byte that is no UTF-8
// of its own stays that byte in a file); the screen shows the character of
// the same number.
void c_putbyte(uint8_t b, uint8_t devno = 0);
void c_puts(const char *s, uint8_t devno = 0);
void c_puts_P(const char *s, uint8_t devno = 0);
int c_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int c_printf_devno(uint8_t devno, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void putnum(double value, int8_t d, uint8_t devno = 0);
void putint(int value, int8_t w, uint8_t devno = 0);
void putHexnum(uint32_t value, uint8_t w, uint8_t devno = 0);
void putBinnum(uint32_t value, uint8_t w, uint8_t devno = 0);
void newline(uint8_t devno = 0);
// A line number: always as an unsigned integer, so that every number reads
// back as the same line (the number format would show large ones with an
// exponent).
void putlinenum(uint32_t n, uint8_t devno = 0);
// Column of device 0 counted since its last line end; follows the screen
// and the redirected file alike.
extern int dev0_column;
char *tlimR(char *s);
bool c_isprint(int c);
// One code point on the text screen, through its escapes and control codes;
// headless, to the current console.  Defined with the text screen.
void screen_putch(int c, bool lazy = false);
// Starts device 3 afresh: position 0 and the buffer cleared.
void tbuf_reset();
// The shortest text that reads back as the same double, for listings.
void format_number_exact(double d, char *buf, size_t size);
