// The top loop, the direct-mode executor and the run loop.
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "basic.h"
#include "console.h"
#include "events.h"
#include "epigrams.h"
#include "output.h"
#include "startup.h"
#include "graphics/bg_windows.h"
#include "screen/qv_input.h"
#include "screen/tTVscreen.h"
#include "system/basic_config.h"
#include "system/basic_sys.h"
#include "system/qv_io.h"
#include "system/sdfiles.h"
#include "system/user_files.h"
#include "sdl/sdlaudio.h"
#include "sound/sound.h"


// The statements of one line from cur_token on; inlined into the run loop,
// which thus saves a call a line.  With step_lines (the run loop's own
// call) the statements of the lines that follow run on without returning,
// as long as the run loop would only go on to them: not at the end of the
// program and not under TRON, which prints each line's number.
inline __attribute__((always_inline)) uint32_t *Basic::run_statements(uint32_t min_depth,
                                                                      bool step_lines) {
  err = 0;
  // Hot keys are looked for before every statement; after the first, the
  // check between statements sees whether any key waits.
  if (*cur_token != TOK_EOL && ps2available() && process_hotkeys(ps2peek(), false)) {
    err_expected = nullptr;
    return cur_line + *cur_line;
  }
  for (;;) {
    while (*cur_token != TOK_EOL) {
      token_t t = *cur_token;
      if (t == TOK_NUMVAR && cur_token[2] == I_EQ) {
        // The commonest statement, a numeric assignment, without the call
        // through the table; what ivar does.
        uint32_t idx = cur_token[1];
        cur_token += 3;
        double v = iexp();
        if (!err) nvar.var[idx] = v;
      } else if (t == I_COLON) {
        // The empty statement between two others: nothing to do, and the
        // statement before it has just passed a boundary.
        cur_token++;
        continue;
      } else if (t == I_NEXT && loop_sp && loop_stack[loop_sp - 1].var >= 0 &&
                 !loop_stack[loop_sp - 1].local && cur_token[1] != TOK_LOCAL_NUMVAR &&
                 (cur_token[1] != TOK_NUMVAR ||
                  cur_token[2] == (uint32_t)loop_stack[loop_sp - 1].var)) {
        // NEXT, alone or naming the variable, of the innermost loop when it
        // is a FOR loop of a global variable: what inext does then.
        const loop_entry_t &l = loop_stack[loop_sp - 1];
        step_for_loop(l, &nvar.var[l.var], cur_token + (cur_token[1] == TOK_NUMVAR ? 3 : 1));
      } else if (t == I_GOTO) {
        // GOTO to a line found before without the call: what igoto does.
        cur_token++;
        if (uint32_t *target = cached_jump()) {
          cur_line = target;
          cur_token = target + 3;
          trace_line();
        } else {
          igoto();
        }
      } else if (t == I_GOSUB) {
        // GOSUB to a line found before, and RETURN of no values to a GOSUB
        // frame, without the call: what igosub and ireturn do then.
        cur_token++;
        uint32_t *target = gosub_sp < SIZE_GSTK ? cached_jump() : nullptr;
        if (target) {
          gosub_stack[gosub_sp++] = {cur_line, cur_token, 0, 0, NO_PROC, 0, 0, 0, 0};
          cur_line = target;
          cur_token = target + 3;
          trace_line();
        } else {
          igosub();
        }
      } else if (t == I_RETURN && gosub_sp && gosub_stack[gosub_sp - 1].proc == NO_PROC &&
                 (cur_token[1] == TOK_EOL || ends_statement(cur_token[1]))) {
        const gosub_frame_t &f = gosub_stack[--gosub_sp];
        cur_line = f.line;
        cur_token = f.token;
        trace_line();
      } else {
        cmd_t h = t < funtbl.size() ? funtbl[t] : nullptr;
        if (!h) {
          err = ERR_SYNTAX;
          err_expected = gettext("expected command");
          return nullptr;
        }
        cur_token++;
        (this->*h)();
      }
      if (__builtin_expect(statement_boundary_due(), 0)) {
        // What process_events does, whose count has just been taken.
        if (poll_counter.load(std::memory_order_relaxed) <= 0) process_events_poll();
        if (disp.frame() != last_frame) process_events_frame();
        if (err) return nullptr;
        if (gosub_sp < min_depth) return nullptr;
        if (event_calls_waiting) {
          start_event_calls();
          if (err) return nullptr;
        }
        if (ps2available()) {
          // The next statement's hot-key check; at the end of the line the
          // caller's next call makes it, before the next line's first.
          if (*cur_token == TOK_EOL) return cur_line + *cur_line;
          if (process_hotkeys(ps2peek(), false)) {
            err_expected = nullptr;
            return cur_line + *cur_line;
          }
        }
        continue;
      }
      if (err) return nullptr;
      if (gosub_sp < min_depth) return nullptr;
    }
    uint32_t *next = cur_line + *cur_line;
    if (!step_lines || !*next || trace_enabled) return next;
    cur_line = next;
    cur_token = next + 3;
  }
}

uint32_t *Basic::iexe(uint32_t min_depth) { return run_statements(min_depth, false); }

static int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Basic::break_trappable() {
  return !trapped_break.open && (!trapped_break.seen || steady_ms() - trapped_break.ms >= 1000);
}

uint8_t Basic::irun(uint32_t *line, bool cont, bool clear, uint32_t *token) {
  uint32_t *start_token = nullptr;
  trap_resume.line = trap_resume.token = nullptr;
  break_from_key = false;
  if (cont) {
    if (line) {
      start_token = token ? token : line + 3;
    } else {
      line = cont_pos.line;
      start_token = cont_pos.token;
    }
  } else {
    clear_execution_state(clear);
    if (err) return err;
    if (!line) line = getlp(0);
  }
  cur_line = line;
  for (;;) {
    if (!*cur_line) return err;
    trace_line();
    if (start_token) { cur_token = start_token; start_token = nullptr; }
    else cur_token = cur_line + 3;
    uint32_t *next = run_statements(0, true);
    if (!err && !proc_ran_off_end(next)) {
      cur_line = next;
      continue;
    }
    on_error_handler.resume_line = nullptr;
    if (err == ERR_CHAIN) {
      cont_pos.line = cont_pos.token = nullptr;
      err = 0;
      continue;
    }
    const bool key_break = err == ERR_CTR_C && break_from_key;
    break_from_key = false;
    if (!on_error_handler.enabled || (key_break && !break_trappable())) {
      if (err == ERR_CTR_C) { cont_pos.line = cur_line; cont_pos.token = cur_token; }
      else cont_pos.line = cont_pos.token = nullptr;
      return err;
    }
    ret_num[0] = err;
    ret_num[1] = *cur_line ? cur_line[1] : LINE_END_NUMBER;
    ret_num[2] = -1;
    if (key_break) trapped_break = {true, true, steady_ms()};
    err = 0;
    err_expected = nullptr;
    on_error_handler.enabled = 0;
    on_error_handler.resume_line = cur_line;
    on_error_handler.resume_token = cur_token;
    if (trap_resume.line) {
      on_error_handler.resume_line = trap_resume.line;
      on_error_handler.resume_token = trap_resume.token;
      trap_resume.line = trap_resume.token = nullptr;
    }
    cur_line = on_error_handler.handler_line;
    if (!cur_line) return err;
  }
}

int Basic::icom() {
  cur_token = icode_buf;
  int s = setjmp(jump_buffer);
  jump_ready = true;
  if (s == 0) {
    token_t t = *cur_token++;
    switch (t) {
    case I_CALL:
      initialize_proc_pointers();
      if (!err) initialize_label_pointers();
      if (err) break;
      // The procedure's return lands on the end of the program, where the
      // run stops.
      cur_line = program_end();
      icall();
      if (!err) {
        restore_windows();
        if (con) con->show_curs(false);
        irun(cur_line, true, false, cur_token);
      }
      break;
    case I_CHAIN:
      if (ilrun()) {
        if (err == ERR_CHAIN) err = 0;
        if (con) con->show_curs(false);
        if (!err) irun(cur_line, false, true);
      }
      break;
    case I_CONT:
      if (cont_pos.line && cont_pos.token) {
        restore_windows();
        if (con) con->show_curs(false);
        irun(nullptr, true);
      } else {
        err = ERR_CONT;
      }
      break;
    case I_DELETE: idelete(); break;
    case I_EDIT: iedit_(); break;
    case I_FLASH: iflash(); break;
    case I_FORMAT: err = ERR_NOT_SUPPORTED; break;
    case I_LOAD: case I_MERGE: ilrun_(); break;
    case I_RENUM: irenum(); break;
    case I_GOSUB:
    case I_GOTO:
      initialize_proc_pointers();
      if (!err) initialize_label_pointers();
      if (err) break;
      if (t == I_GOSUB) { cur_line = program_end(); igosub(); }
      else igoto();
      if (!err) {
        restore_windows();
        if (con) con->show_curs(false);
        irun(cur_line, true, false, nullptr);
      }
      break;
    case I_RESUME:
      // Continues behind the failed statement, as RESUME in a program does.
      iresume();
      if (!err) {
        restore_windows();
        if (con) con->show_curs(false);
        irun(cur_line, true, false, cur_token);
      }
      break;
    case I_RUN:
      if (is_strexp()) {
        uint32_t *name_pos = cur_token;
        istrexp();
        for (int i = 0; i < MAX_RET; i++) { ret_num[i] = 0; ret_str[i] = ""; }
        int nn = 0, ns = 0;
        while (!err && *cur_token == I_COMMA) {
          cur_token++;
          if (is_strexp()) {
            BString s = istrexp();
            if (!err && ns < MAX_RET) ret_str[ns++] = s;
          } else {
            double v = iexp();
            if (!err && nn < MAX_RET) ret_num[nn++] = v;
          }
        }
        if (err) break;
        cur_token = name_pos;
        if (ilrun()) {
          if (con) con->show_curs(false);
          irun(nullptr, false, true);
        }
      } else {
        if (con) con->show_curs(false);
        irun_();
        if (err == ERR_CHAIN) err = 0;
        if (!err) irun(cur_line, false, true);
      }
      break;
    default: {
      cur_token--;
      if (con) con->show_curs(false);
      uint32_t g = gosub_sp, l = loop_sp, na = num_arg_sp, sa = str_arg_sp;
      uint32_t *store = program;
      int32_t size = program_size;
      changes_seen = false;
      iexe(0);
      // A command that changed the program has emptied the stacks; the old
      // depths would point at frames that are gone.
      if (!changes_seen && store == program && size == program_size) {
        gosub_sp = g; loop_sp = l; num_arg_sp = na; str_arg_sp = sa;
      }
      break;
    }
    }
  } else if ((unsigned)s > 0x7F000000u) {
    err = (uint8_t)(s & 0xFF);
  }
  if (err) {
    while (ps2read()) {}
    resize_windows();
  }
  jump_ready = false;
  if (con) con->show_curs(true);
  return 1;
}

void Basic::enterLine() {
  int len = toktoi(true);
  if (err) { error(1); return; }
  if (icode_buf[0] == TOK_NUMBER) {
    icode_buf[0] = (uint32_t)len;
    inslist();
    recalc_indent();
    if (err) error(0);
    return;
  }
  icom();
  error(0);
}

void Basic::toploop() {
  for (;;) {
    redirect_input_file = -1;
    redirect_output_file = -1;
    int rows = 0;
    char *text = con ? con->editLine(rows) : nullptr;
    if (!text) return;  // the input has ended
    size_t len = strlen(text);
    if (len == 0) {
      free(text);
      newline();
      continue;
    }
    if (len >= SIZE_LINE) {
      free(text);
      err = ERR_LONG;
      newline();
      error(0);
      continue;
    }
    memcpy(lbuf, text, len + 1);
    free(text);
    tlimR(lbuf);
    for (int i = 1; i < rows; i++) newline();
    enterLine();
  }
}

// Native code that faults returns to the restart point of the main
// interpreter with the code of "Data Abort".
void hook_data_abort() { longjmp(bc->jump_buffer, 0x7F000045); }

uint8_t Basic::exec(const char *path) {
  free(program);
  program = nullptr;
  program_size = 0;
  program_changed();
  if (loadPrgText(path, 0, UTF8)) return load_error ? load_error : err;
  cur_line = getlp(0);
  cur_token = cur_line + 3;
  irun(cur_line, false, true);
  return err;
}

void Basic::exec_sub(const char *path) {
  Basic *sub = new (std::nothrow) Basic();
  if (!sub) { err = ERR_OOM; return; }
  uint8_t e = sub->exec(path);
  if (e) err = e;
  uint32_t sub_line = (sub->cur_line && *sub->cur_line) ? sub->cur_line[1] : LINE_END_NUMBER;
  // The detail may be a name of the nested program, which goes with it.
  if (err_expected && err_expected != tbuf) {
    snprintf(tbuf, sizeof tbuf, "%s", err_expected);
    err_expected = tbuf;
  }
  delete sub;
  if (!err) return;
  if (!on_error_handler.enabled) {
    error(0);
    return;
  }
  ret_num[0] = err;
  ret_num[1] = (cur_line && *cur_line) ? cur_line[1] : LINE_END_NUMBER;
  ret_num[2] = sub_line == LINE_END_NUMBER ? -1 : (double)sub_line;
  err = 0;
  err_expected = nullptr;
  on_error_handler.enabled = 0;
  on_error_handler.resume_line = nullptr;
  cur_line = on_error_handler.handler_line;
  cur_token = on_error_handler.handler_token;
}

void Basic::autoexec() {
  if (access("autoexec.bas", R_OK) != 0) return;
  // Holding any input of the first pad skips it.
  if (pad_held_at_start()) {
    c_puts(gettext("Skipping autoexec.bas\n"), 0);
    return;
  }
  exec_sub("autoexec.bas");
}

// The start beeps fade from volume 15 to 1.
static const uint8_t startup_env[] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// The start-up sequence.  Steps that belong to subsystems still to come
// (environment, settings file, audio, sound engine and start beeps) join at
// the marked places.
void Basic::basic() {
  basic_init_environment();
  init_tables();
  // Change to the root directory and read config.ini.
  basic_init_file_early();
  audio.init(48000, CONFIG.audio_device.c_str());
  // The display device in true colour.
  startup_display();
  program_size = 0;
  program = nullptr;
  for (auto &f : user_files) { f.f = nullptr; f.d = nullptr; f.path = ""; }
  numbered_program = 1;
  inew(0);
  // Text screen in the configured mode and keyboard layout; message fonts.
  startup_text_screen();
  basic_init_io();
  startup_screen();
  sound.begin();
  if (CONFIG.beep_volume) {
    sound.beep(30, CONFIG.beep_volume, startup_env, sizeof startup_env);
    qv_udelay(150000);
    sound.beep(15, CONFIG.beep_volume, startup_env, sizeof startup_env);
  }
  autoexec();
  if (con) con->show_curs(true);
  err_expected = nullptr;
  error(0);
  sc0.forget();
  toploop();
}
