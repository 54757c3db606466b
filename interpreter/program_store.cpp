// The program store: stored lines in order of their numbers, and the
// commands that work on the whole program.
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>
#include "basic.h"
#include "console.h"
#include "output.h"
#include "system/sdfiles.h"
#include "system/user_files.h"

// Counts words, not bytes. The extra 1 keeps room for the zero word that ends the store: an empty
// store of 128 words has 127 free.
int32_t Basic::list_free() {
  if (!program || program_size <= 0) return 0;
  return program_size - (int32_t)(program_end() - program) - 1;
}

// Returns the zero length word behind the last line. Without a store it is a static zero word, so
// callers may read *program_end() without a null test. A negative store_end means the end is not
// known; the walk then finds it, and the last line with it.
uint32_t *Basic::program_end() {
  static uint32_t empty_store = 0;
  if (!program || program_size <= 0) return &empty_store;
  if (store_end >= 0) return program + store_end;
  uint32_t *lp = program, *last = nullptr;
  while (*lp) {
    last = lp;
    lp += *lp;
  }
  // Kept as offsets, so that they still hold after realloc() has moved the block.
  store_end = (int32_t)(lp - program);
  store_last = last ? (int32_t)(last - program) : -1;
  return lp;
}

// The first line whose number is lineno or more (unsigned), or the end.
uint32_t *Basic::getlp(uint32_t lineno) {
  uint32_t *lp = program && program_size > 0 ? program : program_end();
  while (*lp && lp[1] < lineno) lp += *lp;
  return lp;
}

// getlp() may stop at a later line or at the end, so the number is compared again; null means
// there is no such line.
uint32_t *Basic::getlpByLineNum(uint32_t lineno) {
  uint32_t *lp = getlp(lineno);
  return (*lp && lp[1] == lineno) ? lp : nullptr;
}

// Jump targets are found through a hash index of line numbers that is
// rebuilt on the first jump after the program changed: open addressing in a
// table of a power of two slots, at most half of them used, so that a jump
// costs a multiplication and a probe or two.
void Basic::build_line_index() {
  uint32_t lines = 0;
  if (program && program_size > 0)
    for (uint32_t *lp = program; *lp; lp += *lp) lines++;
  // Five lines need 10 slots and get the minimum of 16; nine lines need 18 and get 32. The slots
  // left empty are what ends a probe for a number that is not there.
  uint32_t bits = 4;
  while ((1u << bits) < lines * 2) bits++;
  line_index_bits = bits;
  line_index.assign((size_t)1 << bits, line_index_t{0, 0});
  const uint32_t mask = (1u << bits) - 1;
  if (program && program_size > 0) {
    for (uint32_t *lp = program; *lp; lp += *lp) {
      uint32_t i = line_slot(lp[1]);
      while (line_index[i].offset && line_index[i].number != lp[1]) i = (i + 1) & mask;
      // The offset is stored plus one, because the first line lies at offset 0 and 0 marks an
      // empty slot.
      line_index[i] = {lp[1], (uint32_t)(lp - program) + 1};
    }
  }
  line_index_valid = true;
}

// Forgets positions that point into the store before its lines move or go. icall() reports a
// procedure without a line as undefined instead of jumping to an old address. positions_set spares
// the two loops when lines are inserted one after another, as in a load.
void Basic::clear_positions() {
  cont_pos.line = cont_pos.token = nullptr;
  if (!positions_set) return;
  for (int32_t i = 0; i < procs_count; i++) procs[i].line = procs[i].token = nullptr;
  for (int32_t i = 0; i < labels_count; i++) labels[i].line = labels[i].token = nullptr;
  positions_set = false;
}

// Stores the line in icode_buf, whose word 0 is its length in words and whose words 1 and 2 hold
// the line number as a literal. A line of the same number is removed first, so this inserts,
// replaces or, for a bare number, deletes.
void Basic::inslist() {
  clear_positions();
  uint32_t len = icode_buf[0];
  if (list_free() < (int32_t)len) {
    // The store grows by half its size at least, so that a long program
    // read line by line is copied only a few times.
    int32_t grow = (int32_t)((len + 127) / 128 * 128);
    // Growth stays a multiple of 128 words. A 10-word line asks for 128, but a store of 1024 words
    // grows by 512.
    if (grow < program_size / 2) grow = program_size / 2 / 128 * 128;
    uint32_t *np = (uint32_t *)realloc(program, sizeof(uint32_t) * (program_size + grow));
    if (!np) { err = ERR_OOM; return; }
    if (program_size <= 0) np[0] = 0;
    memset(np + program_size, 0, sizeof(uint32_t) * grow);
    bool moved = np != program;
    uint32_t *old = program;
    program = np;
    if (moved && old) {
      // Positions into the old block move with it.
      ptrdiff_t d = np - old;
      // The bounds leave a position outside the store, such as one in a direct line, as it is.
      // Procedure, label and CONT positions need no shift, since clear_positions() has emptied
      // them.
      if (cur_line >= old && cur_line < old + program_size) cur_line += d;
      if (cur_token >= old && cur_token < old + program_size) cur_token += d;
    }
    program_size += grow;
  }
  // The literal must be read before the next two statements write the stored header over its
  // words.
  uint32_t lineno = (uint32_t)to_int64(get_number(icode_buf + 1));
  icode_buf[1] = lineno;
  icode_buf[2] = 0x80000000u;
  // Must come before the test of store_last, which program_end() brings up to date when it walks
  // the store.
  uint32_t *end = program_end();
  // A line numbered above the last one (every line of a program file in
  // order) goes to the end without a walk through the store.
  bool append = store_last < 0 || program[store_last + 1] < lineno;
  uint32_t *lp = append ? end : getlp(lineno);
  if (*lp && lp[1] == lineno) {
    uint32_t old = *lp;
    // The + 1 carries the ending zero word along. With lines of 8 and 6 words, replacing the first
    // moves 7 words and brings the end from 14 to 6.
    memmove(lp, lp + old, sizeof(uint32_t) * (end - (lp + old) + 1));
    end -= old;
  }
  program_changed();
  // Three header words and the end token are a line without content, so the removal above was the
  // whole job.
  if (len == 4) return;
  memmove(lp + len, lp, sizeof(uint32_t) * (end - lp + 1));
  memcpy(lp, icode_buf, sizeof(uint32_t) * len);
  // An appended line starts at the old end, so both offsets are known without a walk. This keeps a
  // load in line order from rescanning the store for each line.
  if (append) {
    store_last = (int32_t)(lp - program);
    store_end = store_last + (int32_t)len;
  }
}

// Mode 0 drops program, variables and names; mode 2 clears the variables and keeps the program;
// mode 1 replaces the program but keeps the variables, as CHAIN needs. For loadPrgText() a mode of
// 2 means MERGE instead, and it does not come here. The new variables_generation tells nfn() that
// a variable its statement is about to write may be gone.
void Basic::inew(uint8_t mode) {
  variables_generation++;
  data_pos.line = data_pos.token = nullptr;
  data_pos.in_list = false;
  if (mode == 0 || mode == 2) {
    nvar.clearValues();
    for (uint32_t i = 0; i < svar.count; i++) *svar.var[i] = "";
    for (uint32_t i = 0; i < num_arr.count; i++) num_arr.var[i]->clear();
    for (uint32_t i = 0; i < str_arr.count; i++) str_arr.var[i]->clear();
    for (uint32_t i = 0; i < num_lst.count; i++) num_lst.var[i]->clear();
    for (uint32_t i = 0; i < str_lst.count; i++) str_lst.var[i]->clear();
    VarNames *names[] = {&nvar_names, &svar_names, &num_arr_names, &str_arr_names, &num_lst_names, &str_lst_names};
    // Names beyond program_count are cut off first, because the reserve() calls below size the
    // value tables by the names that remain.
    for (VarNames *n : names) n->truncate(n->program_count);
    nvar.reserve(nvar_names.count);
    svar.reserve(svar_names.count);
    num_arr.reserve(num_arr_names.count);
    str_arr.reserve(str_arr_names.count);
    num_lst.reserve(num_lst_names.count);
    str_lst.reserve(str_lst_names.count);
    if (mode == 2) return;
  }
  cont_pos.line = cont_pos.token = nullptr;
  if (mode == 0) {
    nvar_names.clear(); nvar.reserve(0);
    svar_names.clear(); svar.reserve(0);
    num_arr_names.clear(); num_arr.reserve(0);
    str_arr_names.clear(); str_arr.reserve(0);
    num_lst_names.clear(); num_lst.reserve(0);
    str_lst_names.clear(); str_lst.reserve(0);
    proc_names.clear(); free(procs); procs = nullptr; procs_count = 0;
    label_names.clear(); free(labels); labels = nullptr; labels_count = 0;
  }
  gosub_sp = loop_sp = num_arg_sp = str_arg_sp = 0;
  numbered_program = 1;
  // Has to be asked before free(), while the old block is still there to compare with.
  bool token_in_old = in_program(cur_token);
  free(program);
  program = (uint32_t *)calloc(128, sizeof(uint32_t));
  program_changed();
  if (!program) {
    err = ERR_OOM;
    program_size = 0;
    // program_end() gives its static zero word here, so cur_line can still be read and shows the
    // end of the program.
    cur_line = program_end();
    return;
  }
  program_size = 128;
  cur_line = program;
  if (token_in_old) {
    // A NEW inside a running program: the statement loop meets the end of
    // a line at once.
    cur_token = program + 3;
    // Word 3 is where a line's tokens begin. program[0] stays 0, so the store still counts as
    // empty.
    program[3] = TOK_EOL;
  }
}

void Basic::inew_() { inew(0); }
void Basic::iclear() { inew(2); }

static bool range_end(token_t t) {
  return t == I_APOST || t == I_COLON || t == I_ELSE || t == TOK_EOL || t == TOK_IMPLICIT_ENDIF;
}

// Goes through 64 bits so that line numbers above INT32_MAX, such as 3000000000, keep their value.
static uint32_t range_value(double d) { return (uint32_t)to_int64(d); }

// Accepts nothing (all lines), 100 (that line alone), 100- (to the end), -100 (from 0) and
// 100-200. The bounds need not be existing lines. False means err is set.
bool Basic::get_range(uint32_t &start, uint32_t &end) {
  start = 0;
  end = LINE_END_NUMBER;
  if (range_end(*cur_token)) return true;
  if (*cur_token == I_MINUS) {
    cur_token++;
    double e = iexp();
    if (err) return false;
    end = range_value(e);
    return true;
  }
  // imul() rather than iexp(), which would take the minus of 100-200 as a subtraction and leave no
  // range.
  double s = imul();
  if (err) return false;
  start = range_value(s);
  if (*cur_token == I_MINUS) {
    cur_token++;
    if (range_end(*cur_token)) return true;
    double e = iexp();
    if (err) return false;
    end = range_value(e);
    // Only the form with both bounds can be reversed: 200-100 is an error, not an empty range.
    if (end < start) { E_VALUE((int)start, (int)LINE_END_NUMBER); return false; }
  } else {
    end = start;
  }
  return true;
}

// Lists the range at cur_token on device devno; do_save() uses this to write program files. With
// search set, each line is first written to tbuf through device 3 and skipped if the text is not
// in it. The numbers are part of that text, so a search can match them too.
void Basic::ilist(uint8_t devno, BString *search, bool show_lines) {
  uint32_t start, end;
  if (!get_range(start, end)) return;
  int fg = con ? con->fg_color : 1, bg = con ? con->bg_color : 0;
  uint32_t prev = 0;
  for (uint32_t *lp = getlp(start); *lp && lp[1] <= end; prev = lp[1], lp += *lp) {
    if (search) {
      tbuf_reset();
      putlinenum(lp[1], 3);
      c_putch(' ', 3);
      putlist(lp, 3);
      tbuf[sizeof tbuf - 1] = 0;
      if (err) break;
      if (!strstr(tbuf, search->c_str() ? search->c_str() : "")) continue;
    }
    // A listing without numbers still numbers a line that would read back
    // as another one: one that does not follow the line before it, or
    // whose text starts with a number.
    uint32_t *first = lp + 3;
    while (*first == TOK_IMPLICIT_ENDIF) first++;
    if (show_lines || lp[1] != prev + 1 || *first == TOK_NUMBER) {
      if (con) con->setColor(3, 0);
      putlinenum(lp[1], devno);
      if (con) con->setColor(1, 0);
      c_putch(' ', devno);
    }
    putlist(lp, devno);
    if (err) break;
    newline(devno);
  }
  // Reached after an error as well, so a listing cut short does not leave its colours behind.
  if (con) con->setColor(fg, bg);
}

void Basic::ilist_() { ilist(0, nullptr, true); }

void Basic::isearch() {
  BString s = istrexp();
  if (err) return;
  ilist(0, &s, true);
}

// Walks from the start, because a line holds only its own length and so leads forward only.
// Returns 0 when no line comes before lineno.
uint32_t Basic::getPrevLineNo(uint32_t lineno) {
  uint32_t prev = 0;
  bool found = false;
  for (uint32_t *lp = getlp(0); *lp && lp[1] < lineno; lp += *lp) {
    prev = lp[1];
    found = true;
  }
  return found ? prev : 0;
}

uint32_t Basic::getNextLineNo(uint32_t lineno) {
  uint32_t *lp = getlp(lineno);
  if (*lp && lp[1] == lineno) lp += *lp;
  return *lp ? lp[1] : 0;
}

char *Basic::getLineStr(uint32_t lineno, uint8_t devno) {
  uint32_t *lp = getlpByLineNum(lineno);
  if (!lp) return nullptr;
  if (devno == 3) tbuf_reset();
  if (devno == 0 && con) con->setColor(3, 0);
  putlinenum(lineno, devno);
  if (devno == 0 && con) con->setColor(1, 0);
  c_putch(' ', devno);
  putlist(lp, devno);
  if (devno == 3) tbuf[sizeof tbuf - 1] = 0;
  return tbuf;
}

void Basic::idelete() {
  clear_positions();
  // The place to go on is kept as a number, since the move below shifts the lines and may remove
  // this one.
  uint32_t next_no = *cur_line ? cur_line[1] + 1 : 0;
  bool at_end = *cur_line == 0;
  uint32_t start, end;
  if (!get_range(start, end)) return;
  if (!range_end(*cur_token)) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected end of statement");
    return;
  }
  bool running = in_program(cur_token);
  uint32_t *lp = getlp(start);
  uint32_t *stop = lp;
  while (*stop && stop[1] <= end) stop += *stop;
  uint32_t *pend = program_end();
  // Closes the gap from the first line past the range up to and including the ending zero word.
  if (stop != lp) memmove(lp, stop, sizeof(uint32_t) * (pend - stop + 1));
  program_changed();
  // Lines behind the gap have moved, so procedure and label positions are looked up afresh.
  initialize_proc_pointers();
  initialize_label_pointers();
  if (running) {
    cur_line = at_end ? program_end() : getlp(next_no);
    cur_token = cur_line + 3;
    if (*cur_line == 0) {
      // The end of the program has no token of its own to stand on.
      static uint32_t eol = TOK_EOL;
      cur_token = &eol;
    }
  }
}

// Whether the token at p is followed by a line number that RENUM rewrites.
static bool renum_keyword(token_t t) {
  return t == I_GOSUB || t == I_GOTO || t == I_RESTORE || t == I_THEN || t == I_ELSE || t == I_RUN;
}

void Basic::irenum() {
  int32_t start = 10, step = 10;
  if (!range_end(*cur_token)) {
    start = to_int32(iexp());
    if (err) return;
    if (*cur_token == I_COMMA) {
      cur_token++;
      step = to_int32(iexp());
      if (err) return;
    }
  }
  int64_t count = 0;
  for (uint32_t *lp = getlp(0); *lp && lp[1] != LINE_END_NUMBER; lp += *lp) count++;
  // The highest new number is worked out in 64 bits before anything is written, so a range error
  // leaves the program unchanged. Three lines with the defaults end at 10 + 10 * 2 = 30.
  if (!(start >= 0 && step > 0 && (int64_t)start + (int64_t)step * (count > 0 ? count - 1 : 0) <= INT32_MAX)) {
    err = ERR_RANGE;
    return;
  }
  auto new_number = [&](uint32_t old, uint32_t &out) {
    int64_t pos = 0;
    for (uint32_t *lp = program; *lp; lp += *lp, pos++) {
      if (lp[1] >= old) {
        if (pos >= count) return false;
        out = (uint32_t)(start + step * pos);
        return true;
      }
    }
    return false;
  };
  auto remap = [&](uint32_t *p) {
    // p points at a number literal.
    uint32_t old = (uint32_t)to_int64(get_number(p + 1)), nn;
    if (new_number(old, nn)) put_number(p + 1, (double)nn);
  };
  if (program && program_size > 0) {
    for (uint32_t *lp = program; *lp; lp += *lp) {
      uint32_t *p = lp + 3;
      while (*p != TOK_EOL) {
        token_t t = *p;
        // Stepping by whole tokens keeps the data words of a number or string from being taken for
        // keywords.
        int size = token_size(p);
        if (size < 0) break;
        if (renum_keyword(t) && p[1] != I_LABEL) {
          uint32_t *q = p + 1;
          // GOTO and GOSUB take a list of targets after ON.
          bool list = t == I_GOTO || t == I_GOSUB;
          for (;;) {
            // A literal is its token and two words of value. The new number fills the same space,
            // so no line changes its length.
            if (*q == TOK_NUMBER) { remap(q); q += 3; }
            else if (*q == I_LABEL) q += 2;
            else break;
            if (!list || *q != I_COMMA) break;
            q++;
          }
          p = q;
          continue;
        }
        p += size;
      }
    }
    int64_t pos = 0;
    // The headers change last, because new_number() searches by the old numbers.
    for (uint32_t *lp = program; *lp && pos < count; lp += *lp, pos++) lp[1] = (uint32_t)(start + step * pos);
  }
  program_changed();
  cur_line = program_end();
}

// EDIT runs the editor named by EDITOR (or joe) on a file, without a shell:
// the command's words and the file name are separate arguments.
static bool run_editor(const char *file) {
  const char *ed = getenv("EDITOR");
  std::string cmd = ed && *ed ? ed : "joe";
  std::vector<std::string> words;
  size_t i = 0;
  while (i < cmd.size()) {
    while (i < cmd.size() && cmd[i] == ' ') i++;
    size_t j = i;
    while (j < cmd.size() && cmd[j] != ' ') j++;
    if (j > i) words.push_back(cmd.substr(i, j - i));
    i = j;
  }
  if (file) words.push_back(file);
  if (words.empty()) return false;
  std::vector<char *> argv;
  // argv points into the strings of words, so words must not change from here on.
  for (std::string &w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  // Empties the output buffer before the fork, so that the text appears ahead of the editor and
  // the child holds no copy of it.
  fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execvp(argv[0], argv.data());
    // Reached only when execvp() fails. _exit() leaves the parent's exit handlers and buffers
    // alone, and the status 127 makes the parent return false.
    _exit(127);
  }
  int status;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// mkstemp() creates the file and fills in its name. The descriptor is closed at once, since the
// file is later opened by name.
static bool make_temp(char *path, size_t size) {
  const char *dir = getenv("TMPDIR");
  snprintf(path, size, "%s/basXXXXXX", dir && *dir ? dir : "/tmp");
  int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// With an operand this only runs the editor, on the named file if it is a string, and leaves the
// program alone. Without one the program is saved to a temporary file, edited and loaded back,
// again and again until it loads, the editor fails or the input ends.
void Basic::iedit_() {
  if (!range_end(*cur_token)) {
    if (is_strexp()) {
      BString name = getParamFname();
      if (err) return;
      if (con) con->show_curs(true);
      bool ok = run_editor(name.c_str());
      if (con) con->show_curs(false);
      if (!ok && !err) { err = ERR_SYS; err_expected = gettext("editor exited abnormally"); }
    } else {
      if (con) con->show_curs(true);
      run_editor(nullptr);
      if (con) con->show_curs(false);
    }
    return;
  }
  char edit_file[512], backup_file[512];
  if (!make_temp(edit_file, sizeof edit_file)) { err = ERR_FILE_OPEN; return; }
  if (!make_temp(backup_file, sizeof backup_file)) { unlink(edit_file); err = ERR_FILE_OPEN; return; }
  uint8_t rc = do_save(backup_file);
  if (!rc) rc = do_save(edit_file);
  if (rc) err = rc;
  for (;;) {
    if (con) con->show_curs(true);
    bool ok = run_editor(edit_file);
    if (con) con->show_curs(false);
    if (!ok) {
      if (!err) { err = ERR_SYS; err_expected = gettext("editor exited abnormally"); }
      break;
    }
    newline();
    // False means the text was loaded. A file with a fault leaves the old program in place and the
    // edited text on disk, so the next round opens that text again.
    if (!loadPrgText(edit_file, 0, UTF8)) break;
    error(0);
    c_printf("%s", gettext("Press B to reload the last parsable version.\n"));
    c_printf("%s", gettext("Press any other key to continue.\n"));
    int c = 0;
    while (c <= 0) {
      if (redirect_input_file >= 0) {
        FILE *f = user_files[redirect_input_file].f;
        c = f ? getc(f) : -1;
      } else {
        c = con ? con->get_ch() : -1;
      }
      if (c < 0) break;
    }
    // The backup was saved before the first edit and is not written again, so B gives up all edits
    // made since EDIT began.
    if (c == 'B' || c == 'b') sdfiles::fcopy(backup_file, edit_file);
    // At the end of the input nobody can answer, and going round again would start the editor
    // without end.
    if (c < 0) break;
  }
  unlink(edit_file);
  unlink(backup_file);
}

// Within a program only EDIT with an operand is allowed, because the other form would replace the
// lines being run.
void Basic::iedit() {
  if (range_end(*cur_token)) {
    err = ERR_COM;
    err_expected = gettext("can't edit program while running it");
    return;
  }
  iedit_();
}
