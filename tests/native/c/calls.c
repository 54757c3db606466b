/* Functions with every kind of argument and result that native calls pass. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <dirent.h>
#include <sys/stat.h>

int add(int a, int b) { return a + b; }
float half(int v) { return v / 2.0f; }
float halff(float v) { return v / 2; }
double twice(double d) { return d * 2; }
long long widen(int v) { return v; }
char buffer[64];
char *greet(const char *name) {
  snprintf(buffer, sizeof buffer, "hello %s", name);
  return buffer;
}
void *where(void) { return buffer; }
int peek_byte(unsigned char *p, int i) { return p[i]; }
int string_length(const char *s) { return (int)strlen(s); }

/* What the last statement call received: the first argument as a pointer. */
void *last_first;
int arguments_seen;
void record(void *first, void *second) {
  last_first = first;
  arguments_seen = first == 0 ? 0 : second == 0 ? 1 : 2;
}
int seen(void) { return arguments_seen; }

/* Variable arguments beyond the registers go through the system's helper. */
int sum(int n, ...) {
  va_list ap;
  va_start(ap, n);
  int s = 0;
  for (int i = 0; i < n; i++) s += va_arg(ap, int);
  va_end(ap);
  return s;
}
double dsum(int n, ...) {
  va_list ap;
  va_start(ap, n);
  double s = 0;
  for (int i = 0; i < n; i++) s += va_arg(ap, double);
  va_end(ap);
  return s;
}
int varargs(void) {
  return sum(9, 1, 2, 3, 4, 5, 6, 7, 8, 9) * 1000 +
         (int)dsum(10, 1., 2., 3., 4., 5., 6., 7., 8., 9., 10.);
}

/* stat of a missing path fails and leaves the record as it was. */
int stat_missing(void) {
  struct stat st;
  st.st_size = 77;
  int r = stat("/no/such/path", &st);
  return r == -1 && st.st_size == 77 && errno == ENOENT;
}
int stat_size(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) return -1;
  return S_ISREG(st.st_mode) ? (int)st.st_size : -2;
}
/* The length of the longest name in a directory. */
int longest_name(const char *path) {
  DIR *d = opendir(path);
  if (!d) return -1;
  int longest = 0;
  struct dirent *e;
  while ((e = readdir(d))) {
    int n = (int)strlen(e->d_name);
    if (e->d_type != 0xFF) return -2;
    if (n > longest) longest = n;
  }
  closedir(d);
  return longest;
}
static void never(void) { printf("never printed\n"); }
/* _exit skips the handlers and forgets them. */
int quit_quietly(void) {
  atexit(never);
  _exit(0);
  return 1;
}
/* Returns its argument, whose copy the interpreter frees after the call. */
const char *echo(const char *s) { return s; }
/* A status above 0x7F000000 carries an error code in its low byte. */
void exit_with_error(int code) { exit(0x7F000000 + code); }
/* A double passed to a statement call. */
static double kept_double;
void keep_double(double d) { kept_double = d; }
double kept(int unused) { return kept_double; }
