// Program text files: LOAD, MERGE, CHAIN, RUN with a file, and SAVE.
#include <cctype>
#include <cstring>
#include "basic.h"
#include "charsets.h"
#include "output.h"
#include "utf8.h"
#include "system/basic_config.h"
#include "system/sdfiles.h"

#define MAX_PATH_LEN 1024

void Basic::transcodeLineToUTF8(char *line, encoding_t enc) {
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
  char copy[SIZE_LINE];
  strncpy(copy, line, SIZE_LINE - 1);
  copy[SIZE_LINE - 1] = 0;
  memset(line, 0, SIZE_LINE);
  size_t pos = 0;
  for (const char *s = copy; *s;) {
    unsigned char b = (unsigned char)*s++;
    if (b == '\\' && *s == 'x') {
      s++;
      unsigned v = 0;
      while (isxdigit((unsigned char)*s)) v = v * 16 + hex2value(*s++);
      b = (unsigned char)v;
    }
    uint32_t cp = table[b];
    size_t n = utf8codepointsize((int32_t)cp);
    if (pos + n + 1 > SIZE_LINE) break;
    utf8catcodepoint(line + pos, (int32_t)cp, n);
    pos += n;
  }
}

// Reads the file's lines into the store.  Returns true on failure.
bool Basic::load_text(const char *fname, uint8_t newmode, encoding_t enc) {
  static char line[4097];
  if (bfs.tmpOpen(fname, 0)) { err = ERR_FILE_OPEN; return true; }
  if (newmode != 2) {
    inew(newmode);
    numbered_program = 0;
  }
  bool failed = false;
  uint32_t prev = 0;
  for (;;) {
    int16_t last = bfs.readLine(line);
    size_t len = strlen(line);
    bool reported = false;
    if (len >= SIZE_LINE) {
      // The line buffer holds 255 bytes; a longer line cannot be stored.
      err = ERR_LONG;
      reported = true;
    } else {
      memcpy(lbuf, line, len + 1);
      if (enc != UTF8) transcodeLineToUTF8(lbuf, enc);
      const char *s = lbuf;
      while (*s == ' ') s++;
      if (!*s && !err) {
        // A blank line takes the next number but stores nothing, so that a
        // MERGE of blank lines deletes no line of the program.
        prev++;
        if (last <= 0 && (last < 0 || feof(bfs.tfile))) break;
        continue;
      }
      if (isdigit((unsigned char)*s)) {
        numbered_program = 1;
      } else if (!err) {
        size_t l = strlen(lbuf);
        if (l >= 245) {
          err = ERR_LONG;
          reported = true;
        } else {
          memmove(lbuf + 11, lbuf, l + 1);
          char num[12];
          int n = snprintf(num, sizeof num, "%u", prev + 1);
          memset(lbuf, ' ', 11);
          memcpy(lbuf, num, n);
        }
      }
    }
    if (!reported) {
      tlimR(lbuf);
      int words = err ? 0 : toktoi(true);
      if (err) {
        c_puts(lbuf);
        newline();
        load_error = err;
        failed = true;
        break;
      }
      if (icode_buf[0] != TOK_NUMBER) {
        err = ERR_SYNTAX;
        err_expected = gettext("invalid program line");
        reported = true;
      } else {
        icode_buf[0] = (uint32_t)words;
        inslist();
        if (err) reported = true;
        else prev = icode_buf[1];
      }
    }
    if (reported) {
      load_error = err;
      error(1);
      failed = true;
      break;
    }
    if (last < 0 || last == 0) {
      if (last == 0 && !feof(bfs.tfile)) continue;  // a NUL byte ended the line
      break;
    }
  }
  indent_level = 0;
  recalc_indent();
  bfs.tmpClose();
  return failed;
}

// A load that fails part way must leave the old program: the file is read
// into a scratch interpreter first, which reports any fault, and only a file
// that reads cleanly replaces or extends the program.
bool Basic::loadPrgText(const char *fname, uint8_t newmode, encoding_t enc) {
  load_error = 0;
  clear_positions();
  if (enc > PETASCII) {
    err = ERR_NOT_SUPPORTED;
    err_expected = "conversion not implemented";
    return true;
  }
  Basic *probe = new (std::nothrow) Basic();
  if (!probe) { err = ERR_OOM; return true; }
  probe->cur_line = probe->cur_token = nullptr;
  bool failed = probe->load_text(fname, 0, enc);
  load_error = probe->load_error;
  delete probe;
  if (failed) return true;
  return load_text(fname, newmode, enc);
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
BString Basic::getParamFname() {
  BString s = istrexp();
  if (err) return s;
  if (s.length() >= MAX_PATH_LEN) err = ERR_LONGPATH;
  else if (s.length() && memchr(s.c_str(), 0, s.length())) err = ERR_BAD_FNAME;
  return s;
}

bool Basic::ilrun() {
  token_t kind = cur_token[-1];
  bool in_program = program && cur_token >= program && cur_token < program + program_size;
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
  int8_t t = sdfiles::IsText(fname.c_str());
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
  if (loadPrgText(fname.c_str(), level, enc)) return false;
  if (err) return false;
  if (has_start && start_line) {
    uint32_t *lp = getlp(start_line);
    if (!*lp || lp[1] != start_line) { err = ERR_ULN; return false; }
    cur_line = lp;
  } else {
    cur_line = getlp(0);
  }
  bool chain = kind == I_CHAIN || (kind == I_MERGE && has_start && start_line);
  if (chain || in_program) {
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
