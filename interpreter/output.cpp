/*
 * Every text or number printed here is reduced to code points that go through c_putch, which picks
 * the device. The screen and the graphics cursor take the code point itself, while the other
 * devices get its UTF-8 bytes from put_bytes. Device 0 switches between screen and file with
 * redirect_output_file, where a negative value means the screen. The number printers format into
 * the shared lbuf, so they overwrite whatever it held.
 */
#include "output.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "console.h"
#include "events.h"
#include "error.h"
#include "utf8.h"
#include "system/sdfiles.h"
#include "system/user_files.h"
#include "screen/tTVscreen.h"


int32_t tbuf_pos = 0;
// Counts characters, not bytes, because c_putch adds one per code point; newline sets it back to
// 0.
int dev0_column = 0;

void putlinenum(uint32_t n, uint8_t devno) {
  char b[16];
  snprintf(b, sizeof b, "%u", n);
  c_puts(b, devno);
}

void tbuf_reset() {
  tbuf_pos = 0;
  // Neither put_bytes nor newline writes a terminator into tbuf, so this zero fill is what ends
  // the text there.
  memset(tbuf, 0, sizeof tbuf);
}

// Bytes to the devices that take bytes: the redirected output file, the
// host's standard output, tbuf and the working file.
static void put_bytes(const char *p, const char *end, uint8_t devno) {
  for (; p < end; p++) {
    switch (devno) {
    case 0: {
      FILE *f = user_files[redirect_output_file].f;
      if (f) putc((unsigned char)*p, f);
      break;
    }
    case 1:
      putchar((unsigned char)*p);
      break;
    case 3:
      // The last byte of tbuf stays NUL so that the text always ends.
      if (tbuf_pos < (int32_t)sizeof(tbuf) - 1) tbuf[tbuf_pos++] = *p;
      break;
    default:
      bfs.putch(*p);
      break;
    }
  }
}

void c_putch(int c, uint8_t devno) {
  char enc[4];
  char *end;
  if (devno == 0) dev0_column++;
  if (devno == 0 && redirect_output_file < 0) {
    screen_putch(c, false);
    return;
  }
  if (devno == 2) {
    sc0.gputch((uint32_t)c);
    return;
  }
  end = utf8catcodepoint(enc, c, sizeof enc);
  if (!end) return;
  // Code 0 still sends one NUL byte.
  if (c == 0) end = enc + 1;
  put_bytes(enc, end, devno);
}

void c_putbyte(uint8_t b, uint8_t devno) {
  if (devno == 0) dev0_column++;
  if ((devno == 0 && redirect_output_file < 0) || devno == 2) {
    c_putch(b, devno);
    // c_putch has counted this byte again, so one count is taken back.
    if (devno == 0) dev0_column--;
    return;
  }
  char c = (char)b;
  put_bytes(&c, &c + 1, devno);
}

void newline(uint8_t devno) {
  switch (devno) {
  case 0:
    dev0_column = 0;
    if (redirect_output_file >= 0) {
      FILE *f = user_files[redirect_output_file].f;
      if (f) putc('\n', f);
    } else {
      if (con) con->newLine();
      process_events();
    }
    break;
  case 1:
    // Standard output is flushed at each line end: closing the window ends
    // the process without running exit handlers.
    putchar('\n');
    putchar('\n');
    fflush(stdout);
    break;
  case 2:
    sc0.gputch(10);
    break;
  case 3:
    if (tbuf_pos < (int32_t)sizeof(tbuf) - 1) tbuf[tbuf_pos++] = '\n';
    break;
  case 4:
    bfs.putch('\n');
    break;
  default:
    break;
  }
}

void c_puts(const char *s, uint8_t devno) {
  while (*s) {
    int32_t cp;
    s = utf8codepoint(s, &cp);
    c_putch(cp, devno);
  }
}

void c_puts_P(const char *s, uint8_t devno) { c_puts(s, devno); }

// Returns the length in bytes, or -1 with nothing printed when formatting fails.
static int vprint_dev(uint8_t devno, const char *fmt, va_list ap) {
  char *text = nullptr;
  int n = vasprintf(&text, fmt, ap);
  if (n < 0 || !text) return -1;
  c_puts(text, devno);
  free(text);
  return n;
}

int c_printf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vprint_dev(0, fmt, ap);
  va_end(ap);
  return n;
}

int c_printf_devno(uint8_t devno, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vprint_dev(devno, fmt, ap);
  va_end(ap);
  return n;
}

void putnum(double value, int8_t d, uint8_t devno) {
  char fmt[16];
  int w = d < 0 ? -d : d;
  // The size of d gives both width and significant digits, and a negative d pads with zeros: 5
  // gives "%5.5g", -5 gives "%05.5g" and 0 gives "%0.9g".
  snprintf(fmt, sizeof fmt, "%%%s%d.%dg", d < 0 ? "0" : "", d ? w : 0, d ? w : 9);
  snprintf(lbuf, sizeof lbuf, fmt, value);
  c_puts(lbuf, devno);
}

void putint(int value, int8_t w, uint8_t devno) {
  snprintf(lbuf, sizeof lbuf, "%*d", (int)w, value);
  c_puts(lbuf, devno);
}

void putHexnum(uint32_t value, uint8_t w, uint8_t devno) {
  // w is a minimum: 255 with w 4 prints 00FF, but 0x12345 keeps all five digits.
  snprintf(lbuf, sizeof lbuf, "%0*X", (int)w, value);
  c_puts(lbuf, devno);
}

// Prints the low 16 bits only, padded with zeros to w: 5 with w 4 gives 0101. Zero with w 0 prints
// nothing.
void putBinnum(uint32_t value, uint8_t w, uint8_t devno) {
  value &= 0xffff;
  int digits = 0;
  for (uint32_t v = value; v; v >>= 1) digits++;
  if (w > 16) w = 16;
  if (digits < w) digits = w;
  for (int i = digits - 1; i >= 0; i--) c_putch((value >> i) & 1 ? '1' : '0', devno);
}

// Trims trailing blanks in place but keeps the first character, so a text of blanks only shrinks
// to one blank.
char *tlimR(char *s) {
  size_t n = strlen(s);
  while (n > 1 && s[n - 1] == ' ') s[--n] = 0;
  return s;
}

bool c_isprint(int c) { return c >= 32 && c != 127; }

void format_number_exact(double d, char *buf, size_t size) {
  // 17 significant digits identify any double, so the loop needs no further step: 0.1 passes at 9,
  // 1.0/3 at 16. NaN equals nothing and leaves the text of the last pass.
  for (int prec = 9; prec <= 17; prec++) {
    snprintf(buf, size, "%0.*g", prec, d);
    if (strtod(buf, nullptr) == d) return;
  }
}

#include "basic.h"

// CLS clears the text screen unless output goes to a file.
void Basic::icls() {
  if (redirect_output_file >= 0 || !con) return;
  con->cls();
  con->locate(0, 0);
}

void Basic::irefresh() {
  if (con) con->refresh();
}
