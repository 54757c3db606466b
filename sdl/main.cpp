// Process entry: options, the root directory, the display device, then the
// interpreter.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <getopt.h>
#include <unistd.h>
#include "basic.h"
#include "events.h"
#include "sdl/host.h"
#include "sdl/sdlgfx.h"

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
}

static void my_exit() { disp.end(); }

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
  std::string db = std::string(getenv("QUORVEL_ROOT") ? getenv("QUORVEL_ROOT") : ".") +
                   "/sys/gamecontrollerdb.txt";
  // SDL would turn SIGTERM and SIGINT into a quit event that only a pumping
  // main thread sees; the host's own handlers end the process in any state.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  disp.init(db.c_str());
  platform_install_quit_handlers();
  atexit(my_exit);
  qv_set_cpu_speed(75);
  setup();
  for (;;) loop();
}
