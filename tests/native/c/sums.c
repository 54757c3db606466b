/*
 * Simple int, float, double and string signatures to call, plus a main whose argc also counts the
 * program name.
 */
#include <stdio.h>
int isum(int a, int b) { return a + b; }
float fmean(float a, float b) { return (a + b) / 2; }
double dmean(double a, double b) { return (a + b) / 2; }
const char *label(const char *s) { return s; }
void show(const char *s, int n) { printf("show %s %d\n", s, n); }
int main(int argc, char **argv) {
  printf("main of %s with %d argument\n", argv[0], argc);
  return 0;
}
