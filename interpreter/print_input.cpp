// PRINT, SPRINT and INPUT, and the line input behind INPUT.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include "basic.h"
#include "console.h"
#include "events.h"
#include "output.h"
#include "utf8.h"
#include "system/sdfiles.h"
#include "system/user_files.h"


void Basic::iprint_() { iprint(0, 0); }

// SPRINT writes to the host's standard output.
void Basic::isprint() { iprint(1, 0); }

// The C format for numbers after USING: prefix, %width.decimalsf, suffix.
static bool build_using_format(const BString &f, BString &out) {
  BString prefix, suffix;
  int i = 0, d = 0;
  bool point = false, hash = false;
  for (unsigned k = 0;; k++) {
    int c = f.codepointAt(k);
    if (!c) break;
    BString &dst = (point || hash) ? suffix : prefix;
    if (c == '.') {
      if (point) {
        err = ERR_USING;
        err_expected = gettext("multiple periods");
        return false;
      }
      point = true;
    } else if (c == '%') {
      dst.concat("%%");
    } else if (c == '#') {
      if (point) d++; else i++;
      hash = true;
    } else {
      dst.concat(f.substringMB(k, k + 1));
    }
  }
  char field[32];
  snprintf(field, sizeof field, "%%%d.%df", d > 0 ? i + d + 1 : i, d);
  out = prefix;
  out.concat(field);
  out.concat(suffix);
  return true;
}

static bool is_statement_end(token_t t) {
  return t == I_APOST || t == I_COLON || t == I_ELSE || t == TOK_EOL || t == TOK_IMPLICIT_ENDIF;
}

namespace {
// A write to the file of PRINT # that failed (a full disk) is reported by the
// statement that meets it, however the statement ends.  Writes are buffered:
// those that fail only when the buffer is flushed show at a later PRINT # or
// at CLOSE.  The stream is looked up at the end: a procedure called by the
// statement may have closed it, which leaves the working file null.
struct FileWriteCheck {
  bool armed = false;
  ~FileWriteCheck() {
    FILE *f = bfs.tfile;
    if (armed && f && ferror(f)) {
      clearerr(f);
      if (!err) err = ERR_FILE_WRITE;
    }
  }
};
}  // namespace

void Basic::iprint(uint8_t devno, uint8_t nonewln) {
  BString format("%0.9g");
  FileWriteCheck written;
  for (;;) {
    token_t t = *cur_token;
    if (is_statement_end(t)) {
      if (!nonewln) newline(devno);
      return;
    }
    if (t == I_HASH) {
      cur_token++;
      int fno;
      if (getParam(fno, 0, MAX_USER_FILES - 1, I_COMMA)) return;
      if (!user_files[fno].f) { err = ERR_FILE_NOT_OPEN; return; }
      devno = 4;
      bfs.tfile = user_files[fno].f;
      written.armed = true;
      continue;
    }
    if (t == I_COMMA) {
      // An empty item: only the separator follows.
    } else if (t == I_TAB) {
      cur_token++;
      int col = to_int32(getparam());
      if (err) col = 0;
      if (col < 0) col = 0;
      if (con && redirect_output_file < 0) {
        int w = con->width();
        if (w > 0) col %= w;
        if (con->x() < col) con->locate(col, con->y());
      }
    } else if (t == I_USING) {
      cur_token++;
      BString f = istrexp();
      if (err) return;
      if (!build_using_format(f, format)) return;
      if (*cur_token != I_SEMI) return;
    } else if (is_strexp()) {
      BString s = istrexp();
      // A file gets the string's bytes as they are; on the screen an
      // embedded NUL ends the printed text.
      if (err) {
      } else if (devno == 4) {
        bfs.write(s.c_str(), s.length());
      } else {
        c_puts(s.c_str() ? s.c_str() : "", devno);
      }
    } else {
      double v = iexp();
      if (err) { newline(0); return; }
      // A wide USING field may need more than lbuf holds: cut it there.
      snprintf(lbuf, sizeof lbuf, format.c_str(), v);
      c_puts(lbuf, devno);
    }
    if (err) { newline(devno); return; }
    t = *cur_token;
    if (is_statement_end(t)) {
      if (!nonewln) newline(devno);
      return;
    }
    if (t == I_COMMA) {
      while (*cur_token == I_COMMA) {
        cur_token++;
        if (devno == 0 && redirect_output_file < 0 && con) {
          do screen_putch(' '); while (con->x() % 8);
        } else {
          c_putch('\t', devno);
        }
        if (is_statement_end(*cur_token)) return;
      }
      continue;
    }
    if (t == I_SEMI) {
      cur_token++;
      if (is_statement_end(*cur_token)) return;
      continue;
    }
    err = ERR_SYNTAX;
    err_expected = "expected separator";
    newline(devno);
    return;
  }
}

// Echo of typed text: the screen, or the redirected output file.
static void echo(int c) {
  if (redirect_output_file >= 0) {
    char enc[4];
    char *end = utf8catcodepoint(enc, c, 4);
    FILE *f = user_files[redirect_output_file].f;
    if (end && f) fwrite(enc, 1, end - enc, f);
  } else {
    screen_putch(c);
  }
}

// Reads one line into lbuf.  In numeric mode only the characters of a
// number get through.  The line ends at the end character, Break, or the end
// of the input.
void get_input(bool numeric, uint8_t end) {
  int pos = 0;
  bool got_any = false;
  for (;;) {
    int c;
    if (redirect_input_file < 0) {
      c = con ? con->get_ch() : -1;
    } else {
      FILE *f = user_files[redirect_input_file].f;
      c = f ? getc(f) : EOF;
      if (c == EOF) c = -1;
    }
    // The input has ended: a last line without a line end still counts,
    // but a redirected file that has nothing more to give is an error
    // rather than an endless row of empty answers.
    if (c < 0) {
      if (!got_any && redirect_input_file >= 0) {
        lbuf[0] = 0;
        err = ERR_FILE_READ;
        return;
      }
      break;
    }
    got_any = true;
    if (c == end) break;
    if (c == 10 && end == 13 && redirect_input_file >= 0) break;
    if (process_hotkeys(c, true)) break;
    if (c == 8 || c == 127) {
      if (pos > 0) {
        // Back over a whole character, continuation bytes included.
        do pos--; while (pos > 0 && ((unsigned char)lbuf[pos] & 0xC0) == 0x80);
        if (redirect_output_file >= 0) {
          FILE *f = user_files[redirect_output_file].f;
          if (f) putc(8, f);
        } else if (con) {
          con->backspace();
        }
      }
      continue;
    }
    if (pos >= 255) continue;
    if (numeric && !(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e'))
      continue;
    char enc[4];
    char *e = utf8catcodepoint(enc, c, 4);
    int k = e ? (int)(e - enc) : 0;
    if (pos + k > 255) { lbuf[pos] = 0; err = ERR_LONG; return; }
    memcpy(lbuf + pos, enc, k);
    pos += k;
    echo(c);
  }
  if (end == 13 || end == 10) {
    newline(0);
  } else {
    echo(end);
  }
  lbuf[pos] = 0;
}

// A number from a file: an optional sign, digits, a fraction and an
// exponent.  The byte after the number goes back into the stream unless it
// is white space or the end character.
static double read_file_number(FILE *f, int end) {
  char buf[64];
  int n = 0, c = getc(f);
  while (c == ' ' || c == '\t') c = getc(f);
  auto take = [&](void) { if (n < 63) buf[n++] = (char)c; c = getc(f); };
  if (c == '-' || c == '+') take();
  while (c >= '0' && c <= '9') take();
  if (c == '.') { take(); while (c >= '0' && c <= '9') take(); }
  if ((c == 'e' || c == 'E') && n > 0) {
    take();
    if (c == '-' || c == '+') take();
    while (c >= '0' && c <= '9') take();
  }
  buf[n] = 0;
  if (c != EOF && c != end && !isspace(c)) ungetc(c, f);
  return strtod(buf, nullptr);
}

static BString read_file_string(FILE *f, int end) {
  BString s;
  int c;
  while ((c = getc(f)) != EOF && c != end) {
    if (c == 13) continue;
    if (!s.concat((char)c)) { err = ERR_OOM; break; }
  }
  return s;
}

void Basic::iinput() {
  FILE *src = nullptr;
  if (*cur_token == I_HASH) {
    cur_token++;
    int fno;
    if (getParam(fno, 0, MAX_USER_FILES - 1, I_COMMA)) return;
    if (!user_files[fno].f) { err = ERR_FILE_NOT_OPEN; return; }
    src = user_files[fno].f;
  } else {
    token_t t = *cur_token;
    bool prompt = false;
    if (t < strfuntbl.size() && strfuntbl[t]) prompt = true;
    else if (t == I_STRSTR || t == I_ERRORSTR || t == I_INPUTSTR || t == TOK_STRING || t == TOK_STRLIST)
      prompt = true;
    else if (t == TOK_LOCAL_STRVAR && cur_token[2] != I_LBRACKET) prompt = true;
    if (prompt) {
      BString p = istrexp();
      if (err) return;
      const char *s = p.c_str() ? p.c_str() : "";
      while (*s) {
        int32_t cp;
        s = utf8codepoint(s, &cp);
        echo(cp);
      }
      if (*cur_token != I_SEMI) {
        E_SYNTAX(I_SEMI);
        if (con) con->show_curs(false);
        return;
      }
      cur_token++;
    } else if (t == I_SEMI) {
      cur_token++;
    }
  }
  if (con) con->show_curs(true);
  for (;;) {
    token_t t = *cur_token;
    bool numeric;
    double *np = nullptr;
    BString *sp = nullptr;
    uint32_t *target = cur_token;
    switch (t) {
    case TOK_NUMVAR: case TOK_NUMARRAY: case TOK_NUMLIST: numeric = true; break;
    case TOK_STRVAR: case TOK_STRARRAY: case TOK_STRLIST: numeric = false; break;
    default:
      err = ERR_SYNTAX;
      err_expected = gettext("expected variable");
      if (con) con->show_curs(false);
      return;
    }
    // Skip the target to find the end character; its indexes are read
    // again when the value is stored.
    cur_token += 2;
    if (t == TOK_NUMARRAY || t == TOK_STRARRAY || t == TOK_NUMLIST || t == TOK_STRLIST) {
      int idx[4];
      if (get_array_dims(idx) < 0) return;
    }
    uint8_t endc = *cur_token == I_COMMA ? ',' : (src ? 10 : 13);
    double num = 0;
    BString str;
    if (src) {
      if (numeric) num = read_file_number(src, endc);
      else str = read_file_string(src, endc);
    } else {
      get_input(numeric, endc);
      if (numeric) num = strtod(lbuf, nullptr);
      else str = lbuf;
    }
    if (err) return;
    uint32_t *after = cur_token;
    cur_token = target + 1;
    uint32_t vi = *cur_token++;
    switch (t) {
    case TOK_NUMVAR: np = &nvar.var[vi]; break;
    case TOK_STRVAR: sp = svar.var[vi]; break;
    case TOK_NUMARRAY: case TOK_STRARRAY: {
      int idx[4];
      int n = get_array_dims(idx);
      if (n < 0) return;
      if (t == TOK_NUMARRAY) np = num_arr.var[vi]->var(n, idx);
      else sp = str_arr.var[vi]->var(n, idx);
      break;
    }
    default:
      cur_token--;
      if (t == TOK_NUMLIST) np = numlist_elem(); else sp = strlist_elem();
      break;
    }
    if (err) return;
    if (np) *np = num;
    if (sp) *sp = str;
    cur_token = after;
    if (is_statement_end(*cur_token)) break;
    if (*cur_token == I_COMMA) { cur_token++; continue; }
    err = ERR_SYNTAX;
    err_expected = gettext("expected separator");
    if (con) con->show_curs(false);
    return;
  }
  if (con) con->show_curs(false);
}
