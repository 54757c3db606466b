// The error report after a direct line or a program stop.
#include "sound/sound.h"
#include "basic.h"
#include "console.h"
#include "output.h"
#include "messages.h"
#include "sdl/sdlgfx.h"
#include "system/user_files.h"

static void colour(int fg) {
  if (con) con->setColor(fg, 0);
}

void Basic::error(uint8_t direct) {
  if (err) {
    if (err == ERR_OOM) {
      // Free what can be freed: the SoundFont, sprites, backgrounds and the
      // variables.
      BasicSound::unloadFont();
      disp.resetSprites();
      disp.resetBgs();
      inew(2);
    }
    if (direct || !in_program(cur_token) || !cur_line || *cur_line == 0) {
      colour(9);
      c_puts(error_message(err));
      colour(1);
      if (err_expected) {
        c_puts(" (");
        c_puts(err_expected);
        c_puts(")");
      }
      newline();
    } else {
      colour(9);
      c_puts(error_message(err));
      colour(1);
      c_puts(gettext(" in "));
      putlinenum(cur_line[1]);
      if (err_expected) {
        c_puts(" (");
        c_puts(err_expected);
        c_puts(")");
      }
      newline();
      putlinenum(cur_line[1]);
      c_putch(' ');
      // putlist sets err to ERR_SYS when it meets a token it cannot list; the reported code is put
      // back afterwards.
      uint8_t saved = err;
      int col = putlist(cur_line, 0);
      err = saved;
      newline();
      // col is where the text of cur_token starts, line number included, so the caret lands under
      // it. It is -1 when cur_token is the line's first token or there is no console.
      if (col >= 0) {
        for (int i = 0; i < col; i++) c_putch(' ');
        colour(9);
        c_putch('^');
        colour(1);
        // From column 3 on, the caret leaves room for "OK" at the start of its own row. Redirected
        // output cannot move back and takes a new line.
        if (col >= 3 && redirect_output_file < 0 && con) con->locate(0, con->y());
        else newline();
      }
    }
  }
  c_puts(gettext("OK"));
  newline();
  err = 0;
  err_expected = nullptr;
}
