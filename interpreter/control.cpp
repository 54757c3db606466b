// Control flow: IF, GOTO, GOSUB, RETURN, ON, FOR, DO, WHILE, EXIT, END,
// STOP, RUN and EXEC inside a program, labels and the scanning helpers.
#include <cmath>
#include <cstring>
#include "basic.h"
#include "output.h"
#include "trace.h"
#include "system/sdfiles.h"

// The word that jumps to the end of the program stand on.
static uint32_t end_eol = TOK_EOL;

namespace {
// A read position that walks the icode token by token and across lines.
// The text of a "#" line is stepped over, so that the implicit ENDIFs after
// it are seen.
struct Walker {
  Basic *b;
  uint32_t *line, *p;
  // Steps over the token at p; false at the end of the program (a direct
  // line has no next line).
  bool next() {
    token_t t = *p;
    if (t == TOK_HASH_LINE) p += 2 + p[1];
    else if (t == TOK_EOL || t == I_APOST || t == I_REM) { if (!next_line()) return false; }
    else p += token_size(p);
    return settle();
  }
  bool next_line() {
    if (!b->in_program(line) || !*line) return false;
    line += *line;
    if (!*line) return false;
    p = line + 3;
    return true;
  }
  // Moves on from the end of a line or a comment to the next line.
  bool settle() {
    while (*p == TOK_EOL || *p == I_APOST || *p == I_REM)
      if (!next_line()) return false;
    return true;
  }
};
}  // namespace

void Basic::do_goto(uint32_t line) {
  if (line == LINE_END_NUMBER) {
    cur_line = program_end();
    cur_token = &end_eol;
    return;
  }
  uint32_t *lp = jump_line(line);
  if (!lp) { err = ERR_ULN; return; }
  cur_line = lp;
  cur_token = lp + 3;
  trace_line();
}

void Basic::do_gosub_p(uint32_t *lp, uint32_t *ip) {
  if (gosub_sp >= SIZE_GSTK) { err = ERR_GSTKOF; return; }
  gosub_stack[gosub_sp++] = {cur_line, cur_token, 0, 0, NO_PROC, 0, 0, 0, 0};
  cur_line = lp;
  cur_token = ip;
  trace_line();
}

void Basic::do_gosub(uint32_t line) {
  if (line == LINE_END_NUMBER) { do_gosub_p(program_end(), &end_eol); return; }
  uint32_t *lp = jump_line(line);
  if (!lp) { err = ERR_ULN; return; }
  do_gosub_p(lp, lp + 3);
}

// A label operand at cur_token: its position, or error 43.
bool Basic::label_target(uint32_t *&line, uint32_t *&token) {
  uint32_t idx = cur_token[1];
  cur_token += 2;
  if (idx >= (uint32_t)labels_count || !labels[idx].line) { err = ERR_UNDEFLABEL; return false; }
  line = labels[idx].line;
  token = labels[idx].token;
  return true;
}

// The line that the operand of GOTO or GOSUB at cur_token names, with
// cur_token behind it; null with err set, or null for the end of the
// program (LINE_END_NUMBER).  A line number written as a number and stored
// in the program is looked up once per program generation (cached_jump).
uint32_t *Basic::jump_target() {
  if (uint32_t *lp = cached_jump()) return lp;
  uint32_t *site = cur_token;
  bool stored = in_program(site);
  uint32_t offset = stored ? (uint32_t)(site - program) : 0;
  jump_cache_t &c = jump_cache[offset % JUMP_CACHE_SIZE];
  // A number alone runs no code that could change the program meanwhile.
  bool literal = stored && *site == TOK_NUMBER;
  double v = iexp();
  if (err) return nullptr;
  uint32_t line = (uint32_t)to_int64(v);
  if (line == LINE_END_NUMBER) return nullptr;
  uint32_t *lp = jump_line(line);
  if (!lp) { err = ERR_ULN; return nullptr; }
  if (literal && cur_token == site + 3)
    c = {offset, (uint32_t)(lp - program) + 1, program_generation};
  return lp;
}

void Basic::igoto() {
  if (*cur_token == I_LABEL) {
    uint32_t *lp, *ip;
    if (!label_target(lp, ip)) return;
    cur_line = lp;
    cur_token = ip;
    trace_line();
    return;
  }
  uint32_t *lp = cached_jump();
  if (!lp) {
    lp = jump_target();
    if (err) return;
    if (!lp) { do_goto(LINE_END_NUMBER); return; }
  }
  cur_line = lp;
  cur_token = lp + 3;
  trace_line();
}

void Basic::igosub() {
  if (*cur_token == I_LABEL) {
    uint32_t *lp, *ip;
    if (!label_target(lp, ip)) return;
    do_gosub_p(lp, ip);
    return;
  }
  uint32_t *lp = cached_jump();
  if (!lp) {
    lp = jump_target();
    if (err) return;
    if (!lp) { do_gosub_p(program_end(), &end_eol); return; }
  }
  do_gosub_p(lp, lp + 3);
}

static bool is_str_arg(Basic *b) {
  token_t t = *b->cur_token;
  if (t < Basic::strfuntbl.size() && Basic::strfuntbl[t]) return true;
  if (t == TOK_STRING || t == TOK_STRARRAY || t == TOK_STRLIST || t == I_ERRORSTR || t == I_INPUTSTR)
    return true;
  return (t == TOK_STRVAR || t == TOK_LOCAL_STRVAR) && b->cur_token[2] != I_LBRACKET;
}

void Basic::ireturn() {
  if (gosub_sp == 0) { err = ERR_GSTKUF; return; }
  if (!end_of_statement()) {
    int nn = 0, ns = 0;
    for (;;) {
      if (is_str_arg(this)) {
        BString s = istrexp();
        if (err) return;
        ret_str[ns++] = s;
      } else {
        double v = iexp();
        if (err) return;
        ret_num[nn++] = v;
      }
      if (nn == MAX_RET || ns == MAX_RET || *cur_token != I_COMMA) break;
      cur_token++;
    }
  }
  gosub_frame_t &f = gosub_stack[--gosub_sp];
  if (f.proc != NO_PROC) {
    // A procedure frame gives back exactly the stack entries of its call.
    num_arg_sp = f.num_sp;
    str_arg_sp = f.str_sp;
    if (profile_enabled && f.proc < (uint32_t)procs_count)
      procs[f.proc].prof_total += profile_cycles() - procs[f.proc].prof_start;
  }
  cur_line = f.line;
  cur_token = f.token;
  trace_line();
}

// Where the skip of the kind (skip_cache) from the stored position from
// lands, cur_line set to its line; null when it has not been found yet.
inline uint32_t *Basic::known_skip(int kind, uint32_t *from) {
  uint32_t site = 1 + 3 * (uint32_t)(from - program) + (uint32_t)kind;
  skip_front_t &f = skip_front[site % SKIP_FRONT_SIZE];
  if (f.site == site && f.generation == program_generation) {
    cur_line = program + f.line;
    return program + f.token;
  }
  auto it = skip_cache[kind].find(from);
  if (it == skip_cache[kind].end()) return nullptr;
  f = {site, (uint32_t)(it->second.line - program), (uint32_t)(it->second.token - program),
       program_generation};
  cur_line = it->second.line;
  return it->second.token;
}

// Keeps the skip from the stored position from to token on cur_line.
void Basic::remember_skip(int kind, uint32_t *from, uint32_t *token) {
  skip_cache[kind][from] = {cur_line, token};
  uint32_t site = 1 + 3 * (uint32_t)(from - program) + (uint32_t)kind;
  skip_front[site % SKIP_FRONT_SIZE] = {site, (uint32_t)(cur_line - program),
                                        (uint32_t)(token - program), program_generation};
}

// Skips a false IF's branch: from behind THEN or GOTO to behind the ELSE or
// ENDIF of the same level.  endif_only skips ELSE at every level (ELSE met
// after the THEN branch ran).
uint32_t *Basic::getELSEptr(uint32_t *from, bool endif_only, int depth) {
  bool cacheable = depth == 1 && in_program(from);
  int kind = endif_only ? 1 : 0;
  if (cacheable) {
    if (uint32_t *p = known_skip(kind, from)) return p;
  }
  uint32_t *p = scan_else(from, endif_only, depth);
  if (p && cacheable) remember_skip(kind, from, p);
  return p;
}

uint32_t *Basic::scan_else(uint32_t *from, bool endif_only, int depth) {
  Walker w{this, cur_line, from};
  if (!w.settle()) return nullptr;
  for (;;) {
    token_t t = *w.p;
    if (t == I_IF) {
      depth++;
    } else if (t == I_ENDIF || t == TOK_IMPLICIT_ENDIF) {
      if (depth == 1) { cur_line = w.line; return w.p + 1; }
      depth--;
    } else if (t == I_ELSE) {
      if (depth == 1 && !endif_only) { cur_line = w.line; return w.p + 1; }
      if (w.p[1] == I_IF) w.p++;  // ELSE IF opens no level
    }
    if (!w.next()) return nullptr;
  }
}

// A condition written as one array element (plain_element) that THEN or
// GOTO follows, as a table of flags is tested: its value, cur_token moved
// behind it.  False, nothing moved, for every other condition and for a
// value not finite, whose error the evaluator raises.
static bool element_condition(Basic *b, double &cond) {
  const uint32_t *p = b->cur_token + 2;
  int idx[2];
  const double *e = b->plain_element(b->num_arr.var[b->cur_token[1]], p, idx);
  if (!e || (*p != I_THEN && *p != I_GOTO) || (!std::isfinite(*e) && !b->ignore_math_errors))
    return false;
  cond = *e;
  b->cur_token = const_cast<uint32_t *>(p);
  return true;
}

void Basic::iif() {
  double cond;
  if (*cur_token != TOK_NUMARRAY || !element_condition(this, cond)) {
    cond = iexp();
    if (err) return;
  }
  token_t t = *cur_token;
  if (t != I_THEN && t != I_GOTO) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected THEN or GOTO");
    return;
  }
  cur_token++;
  if (cond != 0) {
    if (t == I_GOTO || *cur_token == TOK_NUMBER) igoto();
    return;
  }
  if (skip_branch(cur_token, false) && *cur_token == TOK_NUMBER) igoto();
}

// Moves behind the ELSE or ENDIF that ends a branch; at the end of the
// program the position stays and ENDIF not found is raised.
bool Basic::skip_branch(uint32_t *from, bool endif_only) {
  uint32_t *save_line = cur_line;
  uint32_t *p = getELSEptr(from, endif_only);
  if (!p) {
    cur_line = save_line;
    err = ERR_NOENDIF;
    return false;
  }
  cur_token = p;
  return true;
}

void Basic::ielse() {
  uint32_t *from = cur_token;
  if (*from == I_IF) from++;  // the IF of this ELSE IF does not count
  skip_branch(from, true);
}

void Basic::on_go(bool is_gosub, int cas) {
  uint32_t *target_line = nullptr, *target_token = nullptr;
  bool found = false;
  for (int n = 1;; n++) {
    if (*cur_token == I_LABEL) {
      if (n == cas) {
        if (!label_target(target_line, target_token)) return;
        found = true;
      } else {
        cur_token += 2;
      }
    } else {
      double v = iexp();
      if (err) return;
      if (n == cas) {
        uint32_t line = (uint32_t)to_int64(v);
        if (line == LINE_END_NUMBER) { target_line = program_end(); target_token = &end_eol; }
        else {
          target_line = jump_line(line);
          if (!target_line) { err = ERR_ULN; return; }
          target_token = target_line + 3;
        }
        found = true;
      }
    }
    if (found && !is_gosub) break;
    if (*cur_token != I_COMMA) break;
    cur_token++;
  }
  if (!found) return;
  if (is_gosub) do_gosub_p(target_line, target_token);
  else { cur_line = target_line; cur_token = target_token; trace_line(); }
}

void Basic::ion() {
  token_t t = *cur_token;
  if (t == I_ERROR) {
    cur_token++;
    if (*cur_token == I_OFF) { cur_token++; on_error_handler.enabled = 0; return; }
    if (*cur_token != I_GOTO) { E_SYNTAX(I_GOTO); return; }
    cur_token++;
    uint32_t *lp, *ip;
    if (*cur_token == I_LABEL) {
      if (!label_target(lp, ip)) return;
    } else {
      double v = iexp();
      if (err) return;
      lp = getlp((uint32_t)to_int64(v));
      ip = *lp ? lp + 3 : &end_eol;
    }
    on_error_handler.handler_line = lp;
    on_error_handler.handler_token = ip;
    on_error_handler.enabled = 1;
    return;
  }
  if (t == I_PAD || t == I_PLAY || t == I_SPRITE) {
    cur_token++;
    on_event(t);
    return;
  }
  double v = iexp();
  if (err) return;
  t = *cur_token;
  if (t != I_GOTO && t != I_GOSUB) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected GOTO or GOSUB");
    return;
  }
  cur_token++;
  on_go(t == I_GOSUB, to_int32(v));
}

// RESUME continues with the statement after the one that failed.
void Basic::iresume() {
  if (!on_error_handler.resume_line) { err = ERR_CONT; return; }
  cur_line = on_error_handler.resume_line;
  cur_token = on_error_handler.resume_token;
  on_error_handler.resume_line = nullptr;
  trapped_break.open = false;
  trace_line();
  // Over the rest of the failed statement whole tokens at a time, so that
  // the words of a literal or an index are never taken for a separator.
  while (!end_of_statement()) {
    int size = token_size(cur_token);
    if (size <= 0) break;
    cur_token += size;
  }
}

void Basic::ierror() {
  double v = iexp();
  if (err) return;
  err = (uint8_t)to_int64(v);
}

void Basic::ifor() {
  token_t t = *cur_token;
  if (t != TOK_NUMVAR && t != TOK_LOCAL_NUMVAR) { err = ERR_FORWOV; return; }
  cur_token++;
  uint32_t idx = *cur_token;
  if (t == TOK_NUMVAR) ivar(); else ilvar();
  if (err) return;
  if (*cur_token != I_TO) { err = ERR_FORWOTO; return; }
  cur_token++;
  double limit = iexp();
  if (err) return;
  double step = 1;
  if (*cur_token == I_STEP) {
    cur_token++;
    step = iexp();
    if (err) return;
  }
  if (loop_sp >= SIZE_LSTK) { err = ERR_LSTKOF; return; }
  // The stacks are emptied whenever the program changes, so the next line
  // found here stays what it is while the frame lasts.
  uint32_t body = 0;
  if (*cur_token == TOK_EOL && in_program(cur_line) && cur_token > cur_line &&
      cur_token < cur_line + *cur_line && cur_line[*cur_line])
    body = *cur_line;
  loop_stack[loop_sp++] = {cur_line, cur_token, limit, step, (int32_t)idx,
                           (uint8_t)(t == TOK_LOCAL_NUMVAR), body};
}

void Basic::inext() {
  if (loop_sp == 0) { err = ERR_LSTKUF; return; }
  token_t t = *cur_token;
  uint32_t e = loop_sp;
  if (t == TOK_NUMVAR || t == TOK_LOCAL_NUMVAR) {
    int32_t idx = (int32_t)cur_token[1];
    uint8_t local = t == TOK_LOCAL_NUMVAR;
    cur_token += 2;
    while (e > 0 && !(loop_stack[e - 1].var == idx && loop_stack[e - 1].local == local)) e--;
  } else {
    // NEXT alone steps the innermost FOR loop.
    while (e > 0 && loop_stack[e - 1].var < 0) e--;
  }
  if (e == 0) { loop_sp = 0; err = ERR_LSTKUF; return; }
  loop_sp = e;
  loop_entry_t &l = loop_stack[e - 1];
  double *v;
  if (l.local) { v = get_lvar((uint32_t)l.var); if (err) return; }
  else v = &nvar.var[l.var];
  step_for_loop(l, v, cur_token);
}

void Basic::ido() {
  if (loop_sp >= SIZE_LSTK) { err = ERR_LSTKOF; return; }
  loop_stack[loop_sp++] = {cur_line, cur_token, -1, -1, LOOP_DO, 0};
}

void Basic::iloop() {
  while (loop_sp > 0 && loop_stack[loop_sp - 1].var != LOOP_DO) loop_sp--;
  if (loop_sp == 0) { err = ERR_LSTKUF; return; }
  loop_entry_t &l = loop_stack[loop_sp - 1];
  token_t t = *cur_token;
  if (t == I_WHILE || t == I_UNTIL) {
    cur_token++;
    double c = iexp();
    if (err) return;
    bool again = t == I_WHILE ? c != 0 : c == 0;
    if (!again) { loop_sp--; return; }
  }
  cur_line = l.line;
  cur_token = l.token;
  trace_line();
}

// The position behind the WEND that closes the WHILE whose body starts at
// from, or null at the end of the program.
uint32_t *Basic::getWENDptr(uint32_t *from) {
  bool cacheable = in_program(from);
  if (cacheable) {
    if (uint32_t *p = known_skip(2, from)) return p;
  }
  uint32_t *p = scan_wend(from);
  if (p && cacheable) remember_skip(2, from, p);
  return p;
}

uint32_t *Basic::scan_wend(uint32_t *from) {
  Walker w{this, cur_line, from};
  int depth = 1;
  token_t prev = TOK_NONE;
  if (!w.settle()) return nullptr;
  for (;;) {
    token_t t = *w.p;
    if (t == I_WHILE && prev != I_LOOP && prev != I_EXIT) depth++;
    else if (t == I_WEND && --depth == 0) { cur_line = w.line; return w.p + 1; }
    prev = t;
    uint32_t *before = w.line;
    if (!w.next()) return nullptr;
    if (w.line != before) prev = TOK_NONE;
  }
}

void Basic::iwhile() {
  if (loop_sp >= SIZE_LSTK) { err = ERR_LSTKOF; return; }
  uint32_t *line = cur_line, *token = cur_token;
  double c = iexp();
  if (err) return;
  if (c != 0) {
    loop_stack[loop_sp++] = {line, token, -1, -1, LOOP_WHILE, 0};
    return;
  }
  uint32_t *p = getWENDptr(cur_token);
  if (!p) { cur_line = program_end(); cur_token = &end_eol; err = ERR_WHILEWOW; return; }
  cur_token = p;
}

void Basic::iwend() {
  while (loop_sp > 0 && loop_stack[loop_sp - 1].var != LOOP_WHILE) loop_sp--;
  if (loop_sp == 0) { err = ERR_LSTKUF; return; }
  loop_entry_t &l = loop_stack[loop_sp - 1];
  uint32_t *after_line = cur_line, *after_token = cur_token;
  cur_line = l.line;
  cur_token = l.token;
  double c = iexp();
  if (err) return;
  if (c == 0) {
    cur_line = after_line;
    cur_token = after_token;
    loop_sp--;
  }
  trace_line();
}

// Skips the rest of a statement: the condition of a LOOP that EXIT lands on.
static void skip_statement(Basic *b) {
  while (!b->end_of_statement()) {
    int size = token_size(b->cur_token);
    if (size <= 0) break;
    b->cur_token += size;
  }
}

void Basic::iexit() {
  if (loop_sp == 0) { err = ERR_NOEXIT; err_expected = gettext("no active loops"); return; }
  token_t kind = *cur_token;
  if (kind != I_DO && kind != I_FOR && kind != I_WHILE) {
    err = ERR_SYNTAX;
    err_expected = gettext("unknown loop type");
    return;
  }
  cur_token++;
  bool named = false;
  int32_t var = 0;
  uint8_t local = 0;
  if (kind == I_FOR && (*cur_token == TOK_NUMVAR || *cur_token == TOK_LOCAL_NUMVAR)) {
    named = true;
    local = *cur_token == TOK_LOCAL_NUMVAR;
    var = (int32_t)cur_token[1];
    cur_token += 2;
  }
  uint32_t e = loop_sp;
  while (e > 0) {
    loop_entry_t &l = loop_stack[e - 1];
    bool match = kind == I_DO ? l.var == LOOP_DO
               : kind == I_WHILE ? l.var == LOOP_WHILE
               : named ? (l.var == var && l.local == local) : l.var >= 0;
    if (match) break;
    e--;
  }
  if (e == 0) {
    loop_sp = 0;
    err = ERR_NOEXIT;
    err_expected = gettext(kind == I_DO ? "no matching DO loop" : kind == I_FOR ? "no matching FOR loop"
                                                                              : "no matching WHILE loop");
    return;
  }
  loop_entry_t popped = loop_stack[e - 1];
  loop_sp = e - 1;
  // Find the keyword that closes this loop, counting the loops of the same
  // kind that open and close between.
  token_t opener = kind == I_DO ? I_DO : kind == I_FOR ? I_FOR : I_WHILE;
  token_t closer = kind == I_DO ? I_LOOP : kind == I_FOR ? I_NEXT : I_WEND;
  Walker w{this, cur_line, cur_token};
  int depth = 0;
  token_t prev = I_EXIT;
  bool ok = w.settle();
  while (ok) {
    token_t t = *w.p;
    if (t == opener && prev != I_EXIT && !(t == I_WHILE && prev == I_LOOP) &&
        !(t == I_FOR && (w.p[1] == I_APPEND || w.p[1] == I_DIRECTORY || w.p[1] == I_INPUT || w.p[1] == I_OUTPUT))) {
      depth++;
    } else if (t == closer) {
      if (depth == 0) {
        uint32_t *q = w.p + 1;
        if (kind == I_FOR && (*q == TOK_NUMVAR || *q == TOK_LOCAL_NUMVAR)) q += 2;
        cur_line = w.line;
        cur_token = q;
        if (kind == I_DO && (*q == I_WHILE || *q == I_UNTIL)) skip_statement(this);
        (void)popped;
        trace_line();
        return;
      }
      depth--;
    }
    prev = t;
    uint32_t *before = w.line;
    ok = w.next();
    if (ok && w.line != before) prev = TOK_NONE;
  }
  cur_line = program_end();
  cur_token = &end_eol;
  err = ERR_NOEXIT;
  err_expected = gettext("cannot find end of loop");
}

void Basic::iend() {
  if (*cur_token == I_PROC) {
    cur_token++;
    ireturn();
    return;
  }
  cur_line = program_end();
  cur_token = &end_eol;
}

void Basic::istop() { err = ERR_CTR_C; }

void Basic::irun_() {
  uint32_t target = 0;
  if (!end_of_statement()) {
    double v = iexp();
    if (err) return;
    target = (uint32_t)to_int64(v);
  }
  clear_execution_state(false);
  if (err) return;
  cur_line = getlp(target);
  cur_token = *cur_line ? cur_line + 3 : &end_eol;
  if (!err) err = ERR_CHAIN;
}

void Basic::iexec() {
  BString name = getParamFname();
  if (err) return;
  int8_t r = program_file_kind(name.c_str());
  if (r < 0) { err = (uint8_t)-r; return; }
  if (r == 0) { err = ERR_FORMAT; err_expected = gettext("not a BASIC program"); return; }
  exec_sub(name.c_str());
}

void Basic::initialize_label_pointers() {
  for (int32_t i = 0; i < labels_count; i++) labels[i].line = labels[i].token = nullptr;
  positions_set = true;
  if (!program || program_size <= 0) return;
  for (uint32_t *lp = program; *lp; lp += *lp) {
    for (uint32_t *p = lp + 3; *p != TOK_EOL;) {
      int size = token_size(p);
      if (size < 0) break;
      if (*p == I_LABEL) {
        uint32_t idx = p[1];
        if (idx < (uint32_t)labels_count) {
          if (labels[idx].line) {
            err = ERR_DUPLABEL;
            cur_line = lp;
            cur_token = p;
            return;
          }
          labels[idx].line = lp;
          labels[idx].token = p + 2;
        }
      }
      p += size;
    }
  }
}

void Basic::initialize_proc_pointers() {
  for (int32_t i = 0; i < procs_count; i++) procs[i].line = procs[i].token = nullptr;
  positions_set = true;
  program_may_call = false;
  if (!program || program_size <= 0) return;
  for (uint32_t *lp = program; *lp; lp += *lp) {
    for (uint32_t *p = lp + 3; *p != TOK_EOL;) {
      int size = token_size(p);
      if (size < 0) break;
      if (*p == I_FN || *p == TOK_NATIVE_CALL || *p >= KW_BUILTIN_COUNT) program_may_call = true;
      if (*p == I_PROC && size == 2 && p[1] < (uint32_t)procs_count) {
        proc_t &pr = procs[p[1]];
        if (pr.line) { err = ERR_DUPPROC; cur_line = lp; cur_token = p; return; }
        pr.num_param_count = pr.str_param_count = pr.num_local_count = pr.str_local_count = 0;
        pr.prof_total = 0;
        uint32_t *q = p + 2;
        if (*q == I_OPENPAR) {
          q++;
          for (;;) {
            if (*q == TOK_STRVAR || *q == TOK_NUMVAR) {
              bool str = *q == TOK_STRVAR;
              uint8_t &cnt = str ? pr.str_param_count : pr.num_param_count;
              if (cnt >= 32) { err = ERR_ASTKOF; cur_line = lp; cur_token = q; return; }
              (str ? pr.str_params : pr.num_params)[cnt++] = q[1];
              q += 2;
            } else {
              err = ERR_SYNTAX;
              err_expected = gettext("expected variable");
              cur_line = lp;
              cur_token = q;
              return;
            }
            if (*q == I_COMMA) { q++; continue; }
            if (*q == I_CLOSEPAR) { q++; break; }
            E_SYNTAX(I_CLOSEPAR);
            cur_line = lp;
            cur_token = q;
            return;
          }
        }
        pr.line = lp;
        pr.token = q;
      }
      p += size;
    }
  }
}

void Basic::clear_execution_state(bool clear_vars) {
  initialize_proc_pointers();
  if (!err) initialize_label_pointers();
  disarm_events();
  on_error_handler.enabled = 0;
  on_error_handler.resume_line = nullptr;
  trapped_break = {false, false, 0};
  ignore_math_errors = 0;
  if (err) return;
  gosub_sp = loop_sp = num_arg_sp = str_arg_sp = 0;
  data_pos.line = data_pos.token = nullptr;
  data_pos.in_list = false;
  if (clear_vars) inew(2);
}
