/* A program with main: prints its arguments and a global that each run must
 * see at its value right after linking; its exit handlers print too. */
#include <stdio.h>
#include <stdlib.h>

int counter = 5;

static void first(void) { printf("first handler\n"); }
static void second(void) { printf("second handler\n"); }

int main(int argc, char **argv) {
  atexit(first);
  atexit(second);
  printf("argc=%d", argc);
  for (int i = 0; i < argc; i++) printf(" [%s]", argv[i]);
  printf(" counter=%d\n", counter++);
  return 0;
}
