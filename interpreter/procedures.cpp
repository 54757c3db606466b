// Procedures and calls: CALL, FN, PROC met in passing, the locals and
// parameters of a procedure, and the three steps of an event call.
//
// A procedure frame on gosub_stack records where its arguments start on the
// two argument stacks (num_base, str_base); its locals follow the arguments.
// A new call places its arguments behind the arguments and locals of the
// innermost procedure frame, also when GOSUB frames lie above that one, and
// the return restores the stack counters saved in the frame.  So no call,
// however it is nested, writes over another frame's values.
#include <cstdio>
#include "basic.h"
#include "events.h"
#include "icode_walk.h"
#include "trace.h"

// The innermost procedure frame below any GOSUB frames, or null.
static gosub_frame_t *innermost_proc_frame(Basic *b) {
  for (uint32_t i = b->gosub_sp; i > 0; i--) {
    gosub_frame_t &f = b->gosub_stack[i - 1];
    if (f.proc != NO_PROC) return &f;
  }
  return nullptr;
}

void Basic::call_bases(uint32_t &num_base, uint32_t &str_base) {
  num_base = num_arg_sp;
  str_base = str_arg_sp;
  gosub_frame_t *f = innermost_proc_frame(this);
  if (!f || f->proc >= (uint32_t)procs_count) return;
  const proc_t &p = procs[f->proc];
  uint32_t n = f->num_base + f->num_args + p.num_local_count;
  uint32_t s = f->str_base + f->str_args + p.str_local_count;
  if (n > num_base) num_base = n;
  if (s > str_base) str_base = s;
}

// Moves the read position to the body of a procedure whose frame has just
// been pushed.
void Basic::enter_proc(uint32_t proc) {
  proc_t &p = procs[proc];
  cur_line = p.line;
  cur_token = p.token;
  trace_line();
  if (profile_enabled) p.prof_start = profile_cycles();
}

void Basic::icall() {
  uint32_t idx = *cur_token++;
  if (idx >= (uint32_t)procs_count || !procs[idx].line || !procs[idx].token) {
    err = ERR_UNDEFPROC;
    return;
  }
  // Room for the frame is checked before anything is written.
  if (gosub_sp >= SIZE_GSTK) { err = ERR_GSTKOF; return; }
  uint32_t num_base, str_base;
  call_bases(num_base, str_base);
  const uint32_t old_num_sp = num_arg_sp, old_str_sp = str_arg_sp;
  uint32_t nn = 0, ns = 0;
  // The counters cover the arguments read so far, so that an FN inside a
  // later argument places its own arguments behind them.
  num_arg_sp = num_base;
  str_arg_sp = str_base;
  auto fail = [&](uint8_t code) {
    if (code) err = code;
    num_arg_sp = old_num_sp;
    str_arg_sp = old_str_sp;
  };
  if (*cur_token == I_OPENPAR) {
    cur_token++;
    if (*cur_token == I_CLOSEPAR) {
      cur_token++;
    } else {
      for (;;) {
        if (is_strexp()) {
          BString s = istrexp();
          if (err) { fail(0); return; }
          if (str_base + ns >= SIZE_ARGS) { fail(ERR_ASTKOF); return; }
          str_arg_stack[str_base + ns].move(s);
          str_arg_sp = str_base + ++ns;
        } else {
          double v = iexp();
          if (err) { fail(0); return; }
          if (num_base + nn >= SIZE_ARGS) { fail(ERR_ASTKOF); return; }
          num_arg_stack[num_base + nn] = v;
          num_arg_sp = num_base + ++nn;
        }
        token_t t = *cur_token++;
        if (t == I_CLOSEPAR) break;
        if (t != I_COMMA) { cur_token--; fail(ERR_PAREN); return; }
      }
    }
  }
  const proc_t &p = procs[idx];
  if (nn < p.num_param_count || ns < p.str_param_count) { fail(ERR_ARGS); return; }
  gosub_stack[gosub_sp++] = {cur_line, cur_token, nn, ns, idx,
                             num_base, str_base, old_num_sp, old_str_sp};
  enter_proc(idx);
}

bool Basic::proc_past_end() {
  if (!cur_line || !*cur_line || !innermost_proc_frame(this)) return false;
  err = ERR_SYNTAX;
  snprintf(tbuf, sizeof tbuf, "%sEND PROC\"", gettext("expected \""));
  err_expected = tbuf;
  return true;
}

double Basic::nfn() {
  const uint32_t program_gen = program_generation, variables_gen = variables_generation;
  fn_calls++;
  icall();
  if (!err) {
    const uint32_t depth = gosub_sp;
    for (;;) {
      uint32_t *next = iexe(depth);
      if (!next || err || gosub_sp < depth) break;
      // END (or a jump to the end) inside the procedure stops the program:
      // the statement around FN then meets the end of the line.
      if (!*cur_line) break;
      if (proc_ran_off_end(next)) break;
      cur_line = next;
      cur_token = next + 3;
      trace_line();
    }
  }
  // NEW, LOAD, CHAIN, MERGE or DELETE in the procedure took the
  // statement's line and the frames with the old program, CLEAR the
  // variables it may be about to write: it stops here.  After a change of
  // the program the error belongs to no line of the new one, which is kept
  // as it is and not run.
  if (program_gen != program_generation) {
    do_goto(LINE_END_NUMBER);
    if (!err || err == ERR_CHAIN) {
      err = ERR_CONT;
      err_expected = nullptr;
    }
  } else if (variables_gen != variables_generation && !err) {
    err = ERR_CONT;
  }
  return err ? 0 : ret_num[0];
}

// PROC reached by running into it: continue behind its END PROC.
void Basic::iproc() {
  uint32_t *line = cur_line, *p = cur_token + 1;  // behind the index word
  for (;;) {
    if (*p == I_END && p[1] == I_PROC) {
      cur_line = line;
      cur_token = p + 2;
      return;
    }
    if (!icode_next(this, line, p)) { err = ERR_PROCWOC; return; }
  }
}

// The position of @name in the innermost frame's procedure: its parameter
// number, or with is_local set its local number (registered on first use).
// -1 with err set when there is none.
static int local_offset(Basic *b, uint32_t name, bool str, bool &is_local) {
  is_local = false;
  if (b->gosub_sp == 0 || b->gosub_stack[b->gosub_sp - 1].proc == NO_PROC) {
    err = ERR_GLOBAL;
    return -1;
  }
  const gosub_frame_t &f = b->gosub_stack[b->gosub_sp - 1];
  if (f.proc >= (uint32_t)b->procs_count) { err = ERR_ASTKOF; return -1; }
  proc_t &p = b->procs[f.proc];
  const uint32_t *params = str ? p.str_params : p.num_params;
  uint8_t params_count = str ? p.str_param_count : p.num_param_count;
  for (int i = 0; i < params_count; i++)
    if (params[i] == name) return i;
  uint32_t *locals = str ? p.str_locals : p.num_locals;
  uint8_t &locals_count = str ? p.str_local_count : p.num_local_count;
  is_local = true;
  for (int k = 0; k < locals_count; k++)
    if (locals[k] == name) return k;
  if (locals_count >= 32) { err = ERR_ASTKOF; return -1; }
  locals[locals_count] = name;
  return locals_count++;
}

int Basic::get_num_local_offset(uint32_t name, bool &is_local) {
  return local_offset(this, name, false, is_local);
}

int Basic::get_str_local_offset(uint32_t name, bool &is_local) {
  return local_offset(this, name, true, is_local);
}

// The stack entry of a parameter or local of the innermost frame, or
// SIZE_ARGS with err set.
static uint32_t local_entry(Basic *b, uint32_t name, bool str) {
  bool is_local;
  int off = local_offset(b, name, str, is_local);
  if (off < 0) return SIZE_ARGS;
  const gosub_frame_t &f = b->gosub_stack[b->gosub_sp - 1];
  uint32_t base = str ? f.str_base : f.num_base;
  uint32_t entry = base + (uint32_t)off + (is_local ? (str ? f.str_args : f.num_args) : 0);
  if (entry >= SIZE_ARGS) { err = ERR_ASTKOF; return SIZE_ARGS; }
  return entry;
}

// After an error the first entry stands in as storage that callers must not
// use.
double *Basic::get_lvar(uint32_t name) {
  uint32_t e = local_entry(this, name, false);
  return &num_arg_stack[e < SIZE_ARGS ? e : 0];
}

BString *Basic::get_lsvar(uint32_t name) {
  uint32_t e = local_entry(this, name, true);
  return &str_arg_stack[e < SIZE_ARGS ? e : 0];
}

// Event calls: init_stack_frame, push_num_arg per argument, do_call.  The
// event handlers call them from the heartbeat, which may run in the middle
// of a statement (a PRINT's line end, a wait) or in the editor, so the call
// is only noted here and started by start_event_calls between statements.
// The statement loop looks for waiting calls when the poll count is 0.
static void note_event_calls(Basic *b) {
  b->event_calls_waiting = 1;
  poll_counter.store(0, std::memory_order_relaxed);
}

void Basic::init_stack_frame() {
  event_call_open = false;
  if (event_calls_count >= sizeof event_calls / sizeof *event_calls) {
    event_calls_error = ERR_GSTKOF;
    note_event_calls(this);
    return;
  }
  event_calls[event_calls_count].num_args = 0;
  event_call_open = true;
}

void Basic::push_num_arg(double x) {
  if (!event_call_open) return;
  event_call_t &c = event_calls[event_calls_count];
  if (c.num_args >= sizeof c.args / sizeof *c.args) {
    event_calls_error = ERR_ASTKOF;
    note_event_calls(this);
    event_call_open = false;
    return;
  }
  c.args[c.num_args++] = x;
}

void Basic::do_call(uint32_t proc) {
  if (!event_call_open) return;
  event_call_open = false;
  event_calls[event_calls_count++].proc = proc;
  note_event_calls(this);
}

// Starts the waiting event calls at a statement boundary of the running
// program: each pushes a procedure frame holding the position reached, so
// that its RETURN resumes the program there.  Calls noted while no program
// ran (in the editor or a direct line) are dropped.
void Basic::start_event_calls() {
  if (this != bc || in_module_call) return;
  bool running = in_program(cur_token);
  uint32_t n = event_calls_count;
  uint8_t failed = event_calls_error;
  event_calls_count = 0;
  event_calls_error = 0;
  event_calls_waiting = 0;
  if (!running) return;
  // A call that did not fit fails them all, before any has started.
  if (failed) { err = failed; return; }
  for (uint32_t i = 0; i < n; i++) {
    const event_call_t &c = event_calls[i];
    uint32_t num_base, str_base;
    call_bases(num_base, str_base);
    // Everything is checked before anything is written.
    if (c.proc >= (uint32_t)procs_count || !procs[c.proc].line || !procs[c.proc].token) {
      err = ERR_UNDEFPROC;
    } else if (gosub_sp >= SIZE_GSTK) {
      err = ERR_GSTKOF;
    } else if (num_base + c.num_args > SIZE_ARGS) {
      err = ERR_ASTKOF;
    }
    if (err) return;
    for (uint32_t k = 0; k < c.num_args; k++) num_arg_stack[num_base + k] = c.args[k];
    gosub_stack[gosub_sp++] = {cur_line, cur_token, c.num_args, 0, c.proc,
                               num_base, str_base, num_arg_sp, str_arg_sp};
    num_arg_sp = num_base + c.num_args;
    str_arg_sp = str_base;
    enter_proc(c.proc);
  }
}
