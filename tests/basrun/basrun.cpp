// Headless runner for tests: loads a program file as LOAD does, runs it as
// RUN does, and prints what output device 0 received, the error report and
// the final OK.  Standard input feeds INPUT.  The exit status is 1 when the
// run ended with an error report, so that a script can tell.
#include <cstdio>
#include <string>
#include "basic.h"
#include "text_buffer.h"
#include "sdl/sdlgfx.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "Usage: %s FILE.bas\n", argv[0]);
    return 2;
  }
  // Video memory of the default mode without a window, so that graphics
  // statements have a screen to work on.
  disp.prepareMode(SDL_DEFAULT_MODE - 1);
  disp.reset();
  TextBufferConsole screen(stdin);
  con = &screen;
  Basic::init_tables();
  Basic *b = new Basic();
  bc = b;
  b->inew(0);
  int8_t kind = Basic::program_file_kind(argv[1]);
  // A fault in the file is reported while it loads, which clears err.
  bool load_failed = false;
  if (kind < 0) err = (uint8_t)-kind;
  else if (kind == 0) err = ERR_NOT_SUPPORTED;
  else if (!(load_failed = b->loadPrgText(argv[1], 0, Basic::UTF8))) b->irun(nullptr, false, true);
  int failed = load_failed || err != 0;
  b->error(0);
  std::string out = screen.text();
  fwrite(out.data(), 1, out.size(), stdout);
  fflush(stdout);
  delete b;
  return failed;
}
