/* C functions for native_c.bas: compiled and linked while Quorvel runs.
 * They see the system's C interface through quorvel.h (qv_pset, qv_rgb
 * and the rest) and a small C library; there is no other libc. */
#include <math.h>
#include <quorvel.h>

/* Draws the Mandelbrot set into the screen rectangle x0, y0, w x h (in
 * pixels) with at most iter steps a pixel. Returns the number of pixels
 * that stayed inside the set. */
int mandel(int x0, int y0, int w, int h, int iter) {
  int inside = 0;
  for (int py = 0; py < h; py++) {
    for (int px = 0; px < w; px++) {
      double cr = -2.2 + 3.0 * px / w, ci = -1.2 + 2.4 * py / h;
      double zr = 0, zi = 0;
      int n = 0;
      while (n < iter && zr * zr + zi * zi < 4.0) {
        double t = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = t;
        n++;
      }
      if (n == iter) {
        inside++;
        qv_pset(x0 + px, y0 + py, qv_rgb(0, 0, 0));
      } else {
        qv_pset(x0 + px, y0 + py, qv_rgb(n * 9 % 256, n * 4 % 256, 128 + n * 16 % 128));
      }
    }
  }
  return inside;
}

/* A double result and double arguments: BASIC writes |dist#(#a, #b). */
double dist(double a, double b) { return sqrt(a * a + b * b); }

/* A string argument and a string result: BASIC passes a copy of its bytes
 * that lives only during the call, so the result is our own buffer. */
const char *shout(const char *s) {
  static char buf[64];
  int i = 0;
  for (; s[i] && i < 62; i++) buf[i] = s[i] >= 'a' && s[i] <= 'z' ? s[i] - 32 : s[i];
  buf[i++] = '!';
  buf[i] = 0;
  return buf;
}
