// Process entry: options, the root directory, then the interpreter.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <unistd.h>
#include "basic.h"
#include "events.h"
#include "terminal_console.h"

int sdl_flags = 0;
int sdl_user_w = 960, sdl_user_h = 540;

// Busy-waits one second after start.
static void setup() {
  uint32_t start = qv_utick();
  while (qv_utick() - start < 1000000) {}
}

static void loop() {
  printf("\nStarting\n\n");
  fflush(stdout);
  bc = new Basic();
  bc->basic();
  // The terminal's input has ended: there is nothing more to read.
  exit(0);
}

int main(int argc, char **argv) {
  if (!getenv("QUORVEL_ROOT")) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) setenv("QUORVEL_ROOT", cwd, 1);
  }
  int opt;
  while ((opt = getopt(argc, argv, "fdr:s:")) != -1) {
    switch (opt) {
    case 'd':
      sdl_flags |= 0x1001;  // full screen at desktop size
      sdl_user_w = sdl_user_h = 0;
      break;
    case 'f':
      sdl_flags |= 0x1;
      break;
    case 'r': {
      char path[PATH_MAX];
      if (realpath(optarg, path)) setenv("QUORVEL_ROOT", path, 1);
      break;
    }
    case 's':
      sscanf(optarg, "%dx%d", &sdl_user_w, &sdl_user_h);
      break;
    default:
      fprintf(stderr, "Usage: %s [-f] [-d] [-s <w>x<h>] [-r <BASIC root path>]\n", argv[0]);
      exit(1);
    }
  }
  // The display device starts here with the controller database under the
  // root, and its exit handler is registered; until then the terminal is
  // the console.
  static TerminalConsole terminal;
  con = &terminal;
  qv_set_cpu_speed(75);
  setup();
  for (;;) loop();
}
