// Program text files: LOAD, MERGE, CHAIN, RUN with a file, and SAVE.
#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "basic.h"
#include "console.h"
#include "events.h"
#include "charsets.h"
#include "output.h"
#include "utf8.h"
#include "system/basic_config.h"
#include "system/sdfiles.h"

#define MAX_PATH_LEN 1024

namespace {

// The longest program line that LOAD takes, in bytes.  A stored line lists
// as a few bytes for each word of its code, at most about twenty (a keyword
// with its blanks, half a name of 30 letters, one escaped byte of a string:
// a line's code has at most 256 words), so whatever the store holds saves
// as lines shorter than this and loads back.
constexpr size_t TEXT_LINE_MAX = 64 * SIZE_IBUF;

// The file layer reads at most this many bytes of a line at a time.
constexpr size_t READ_PIECE = 4096;

// Lines between two looks at the key queue while a program file is read.
constexpr unsigned BREAK_CHECK_LINES = 256;

// Reads the next line of the working file whatever its length (the file
// layer's reader gives a long line in pieces), up to TEXT_LINE_MAX bytes:
// a longer line fails the load, so the rest of it is not read.  Returns
// what ended the line, as sdfiles::readLine does: '\n', 0 for a NUL byte or
// the end of the file, -1 for the end of a last line without a line feed.
int16_t read_program_line(std::string &line) {
  char piece[READ_PIECE + 1];
  line.clear();
  for (;;) {
    int16_t last = bfs.readLine(piece);
    line.append(piece);
    if (last <= 0 || last == '\n' || line.size() >= TEXT_LINE_MAX) return last;
  }
}

// Whether Ctrl-C is waiting, which it then takes from the queue (and sets
// err), as the run loop does between statements.
bool break_pressed() {
  process_events_poll();
  if (!ps2available() || !process_hotkeys(ps2peek(), false)) return false;
  err_expected = nullptr;
  return true;
}

}  // namespace

void Basic::transcodeLineToUTF8(std::string &line, encoding_t enc) {
  const uint32_t *table;
  switch (enc) {
  case CP437: table = cp437_to_utf8; break;
  case AMSTRADCPC: table = amstradcpc_to_utf8; break;
  case PETASCII: table = petascii_to_utf8; break;
  default:
    err = ERR_NOT_SUPPORTED;
    err_expected = "conversion not implemented";
    return;
  }
  std::string out;
  out.reserve(line.size() * 2);
  for (const char *s = line.c_str(); *s;) {
    unsigned char b = (unsigned char)*s++;
    if (b == '\\' && *s == 'x') {
      s++;
      unsigned v = 0;
      while (isxdigit((unsigned char)*s)) v = v * 16 + hex2value(*s++);
      b = (unsigned char)v;
    }
    char u[8];
    char *e = utf8catcodepoint(u, (int32_t)table[b], sizeof u);
    if (e) out.append(u, e - u);
  }
  line.swap(out);
}

bool Basic::load_line(std::string &text, encoding_t enc, uint32_t &prev) {
  if (enc != UTF8) {
    transcodeLineToUTF8(text, enc);
    if (err) return false;
  }
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    // A blank line takes the next number but stores nothing, so that a
    // MERGE of blank lines deletes no line of the program.
    prev++;
    return true;
  }
  if (isdigit((unsigned char)text[first])) {
    numbered_program = 1;
  } else {
    char num[12];
    snprintf(num, sizeof num, "%-11u", prev + 1);
    text.insert(0, num, 11);
  }
  if (text.size() >= TEXT_LINE_MAX) { err = ERR_LONG; return false; }
  text.resize(strlen(tlimR(&text[0])));
  int words = toktoi(true, text.c_str());
  if (!err && icode_buf[0] != TOK_NUMBER) {
    err = ERR_SYNTAX;
    err_expected = gettext("invalid program line");
  }
  if (err) {
    c_puts(text.c_str());
    newline();
    return false;
  }
  icode_buf[0] = (uint32_t)words;
  inslist();
  if (err) return false;
  prev = icode_buf[1];
  return true;
}

// A load that fails part way must leave the old program: the lines go into
// a scratch interpreter first, which reports any fault, and only a file
// that reads cleanly (and holds start_line, when one is given) replaces or
// extends the program.  The lines are kept on the way, so that the file is
// read once.
bool Basic::loadPrgText(const char *fname, uint8_t newmode, encoding_t enc, uint32_t start_line) {
  load_error = 0;
  clear_positions();
  if (enc > PETASCII) {
    err = ERR_NOT_SUPPORTED;
    err_expected = "conversion not implemented";
    return true;
  }
  if (bfs.tmpOpen(fname, 0)) { err = ERR_FILE_OPEN; return true; }
  Basic *probe = new (std::nothrow) Basic();
  if (!probe) {
    bfs.tmpClose();
    err = ERR_OOM;
    return true;
  }
  probe->cur_line = probe->cur_token = nullptr;
  std::vector<std::string> lines;
  std::string text;
  bool failed = false;
  uint32_t prev = 0;
  for (unsigned n = 1;; n++) {
    int16_t last = read_program_line(text);
    lines.push_back(text);
    if (!probe->load_line(text, enc, prev)) { failed = true; break; }
    if (last < 0 || (last == 0 && feof(bfs.tfile))) break;
    if (n % BREAK_CHECK_LINES == 0 && break_pressed()) { failed = true; break; }
  }
  bfs.tmpClose();
  if (!failed && start_line && !probe->getlpByLineNum(start_line) &&
      !(newmode == 2 && getlpByLineNum(start_line))) {
    err = ERR_ULN;
    failed = true;
  }
  delete probe;
  if (!failed) {
    if (newmode != 2) {
      inew(newmode);
      numbered_program = 0;
    }
    prev = 0;
    for (std::string &line : lines) {
      if (!load_line(line, enc, prev)) { failed = true; break; }
    }
    indent_level = 0;
    recalc_indent();
  }
  if (failed) load_error = err;
  return failed;
}

uint8_t Basic::do_save(const char *fname) {
  if (bfs.tmpOpen(fname, 1)) return ERR_FILE_OPEN;
  ilist(4, nullptr, numbered_program);
  // A listing cut short (Break) or a failed write keeps the old file.
  uint8_t rc = bfs.tmpClose(!err);
  return err ? err : rc;
}

// Every file name operand comes here.  The host would see a name only up to
// its first NUL byte, which names another file: such a name is refused.
int8_t Basic::program_file_kind(const char *path) {
  int8_t t = sdfiles::IsText(path);
  // SAVE writes an empty program as an empty file, which loads back as one.
  struct stat st;
  if (t == -ERR_FILE_READ && stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) t = 1;
  return t;
}

BString Basic::getParamFname() {
  BString s = istrexp();
  if (err) return s;
  if (s.length() >= MAX_PATH_LEN) err = ERR_LONGPATH;
  else if (s.length() && memchr(s.c_str(), 0, s.length())) err = ERR_BAD_FNAME;
  return s;
}

bool Basic::ilrun() {
  token_t kind = cur_token[-1];
  bool stored = in_program(cur_token);
  if (!is_strexp()) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected file name");
    return false;
  }
  BString fname = getParamFname();
  if (err) return false;
  uint32_t start_line = 0;
  bool has_start = false;
  uint8_t level = (kind == I_LOAD || kind == I_RUN) ? 0 : kind == I_MERGE ? 2 : 1;
  if ((kind == I_MERGE || kind == I_CHAIN) && *cur_token == I_COMMA) {
    cur_token++;
    double v = iexp();
    if (err) return false;
    start_line = (uint32_t)to_int64(v);
    has_start = true;
  }
  int8_t t = program_file_kind(fname.c_str());
  if (t < 0) { err = (uint8_t)-t; return false; }
  if (t == 0) { err = ERR_NOT_SUPPORTED; return false; }
  encoding_t enc = UTF8;
  if (*cur_token == I_FONT) {
    cur_token++;
    int n;
    if (getParam(n, TOK_NONE)) return false;
    if (n < 0 || n > 5) { E_VALUE(0, 5); return false; }
    enc = (encoding_t)(n + 1);
  }
  if (loadPrgText(fname.c_str(), level, enc, has_start ? start_line : 0)) return false;
  if (err) return false;
  if (has_start && start_line) {
    uint32_t *lp = getlp(start_line);
    if (!*lp || lp[1] != start_line) { err = ERR_ULN; return false; }
    cur_line = lp;
  } else {
    cur_line = getlp(0);
  }
  bool chain = kind == I_CHAIN || (kind == I_MERGE && has_start && start_line);
  if (chain || stored) {
    initialize_proc_pointers();
    initialize_label_pointers();
    cur_token = cur_line + 3;
    if (chain && !err) err = ERR_CHAIN;
  }
  return true;
}

void Basic::ilrun_() {
  switch (*cur_token) {
  case I_CONFIG:
    cur_token++;
    iloadconfig();
    return;
  case I_BG:
    iloadbg();
    return;
  case I_IMAGE: case I_PCX:
    cur_token++;
    ildbmp();
    return;
  case I_MOD:
    cur_token++;
    iloadmod();
    return;
  case I_FONT:
    cur_token++;
    iloadfont();
    return;
  default:
    ilrun();
  }
}

void Basic::imerge() { ilrun(); }

void Basic::isave() {
  switch (*cur_token) {
  case I_CONFIG:
    cur_token++;
    isaveconfig();
    return;
  case I_BG:
    isavebg();
    return;
  case I_IMAGE: case I_PCX:
    cur_token++;
    isavepcx();
    return;
  default:
    break;
  }
  BString fname = getParamFname();
  if (err) return;
  if (*cur_token == I_LINE) {
    cur_token++;
    if (*cur_token == I_OFF) numbered_program = 0;
    else if (*cur_token == I_ON) numbered_program = 1;
    else { err = ERR_SYNTAX; err_expected = gettext("expected OFF or ON"); return; }
    cur_token++;
  }
  // The range is checked before the file is opened, so that a bad range
  // leaves an existing file as it was.
  uint32_t *range_start = cur_token;
  uint32_t a, b;
  if (!get_range(a, b)) return;
  cur_token = range_start;
  uint8_t rc = do_save(fname.c_str());
  if (rc && !err) err = rc;
}
