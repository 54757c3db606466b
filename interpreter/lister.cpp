// The lister turns a stored line back into text, and the indentation pass
// computes the indentation that it prints.
#include <cstdio>
#include <cstring>
#include "basic.h"
#include "console.h"
#include "output.h"
#include "utf8.h"
#include "system/user_files.h"

int8_t indent_level = 0;

// Theme colours of the parts of a listing.
enum { COL_TEXT = 1, COL_KEYWORD = 2, COL_NUMBER = 4, COL_VAR = 5, COL_LOCAL = 6,
       COL_OPERATOR = 7, COL_STRING = 8, COL_NAME = 9, COL_COMMENT = 10 };

static const token_t tight_keywords[] = {
  I_EXCL, I_HASH, I_DOLLAR, I_APOST, I_OPENPAR, I_CLOSEPAR, I_MUL, I_PLUS, I_COMMA,
  I_MINUS, I_DIV, I_COLON, I_SEMI, I_LSHIFT, I_LTE, I_NEQ, I_LT, I_EQ, I_NEQ2, I_GTE,
  I_RSHIFT, I_GT, I_QUEST, I_CALL, I_DOWN, I_FN, I_INKEYSTR, I_LEFT, I_PROC, I_RIGHT,
  I_TAB, I_UP, I_LBRACKET, I_RBRACKET, I_POW,
};

static const token_t spaced_words[] = {
  I_QUEST, I_AND, I_BEEP, I_BLIT, I_CIRCLE, I_CLS, I_CLT, I_COLOR, I_CSCROLL, I_DATE,
  I_ELSE, I_END, I_EOR, I_FILES, I_FOR, I_GET, I_GOSUB, I_GOTO, I_GPOUT, I_INPUT,
  I_LET, I_LINE, I_LIST, I_LOAD, I_LOCATE, I_MOD, I_NEW, I_OR, I_POKE, I_PRINT,
  I_PSET, I_RECT, I_REDRAW, I_REM, I_RENUM, I_RETURN, I_RUN, I_SAVE, I_SET, I_SIZE,
  I_SMODE, I_SPRINT, I_STEP, I_SWRITE, I_THEN, I_TIME, I_TO, I_WAIT,
};

bool sstyle(token_t code, const token_t *l, int sz) {
  for (int i = 0; i < sz; i++)
    if (l[i] == code) return true;
  return false;
}

static void set_colour(int c) {
  if (con) con->setColor(c, 0);
}

// No blank follows a value when the next token is one of these.
static bool tight_after_value(token_t n) {
  return n == I_HASH || (n >= I_APOST && n <= I_GT) || n == I_LBRACKET ||
         n == I_RBRACKET || n == I_POW || n == TOK_EOL || n == TOK_IMPLICIT_ENDIF;
}

static bool is_hex_digit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes of a comment or string: each well-formed UTF-8 sequence as its
// character, any other byte as it is, so that a file written from the
// listing holds the stored bytes.  Returns the byte after the sequence at s.
static const char *put_text_char(const char *s, const char *end, uint8_t devno) {
  int32_t cp;
  const char *next = utf8codepoint(s, &cp);
  if (next > end) next = end;
  if (utf8nvalid(s, (size_t)(next - s))) {
    c_putbyte((unsigned char)*s, devno);
    return s + 1;
  }
  c_putch(cp, devno);
  return next;
}

// The text of a string literal, written so that the tokeniser reads back
// the same bytes: control codes and raw double quotes as \x escapes (six
// digits when a hex digit follows, so the next character is not taken in),
// console escapes as a backslash and their letter.
static void put_string_body(const uint32_t *p, uint32_t n, uint8_t devno) {
  char text[SIZE_IBUF + 1];
  for (uint32_t i = 0; i < n; i++) text[i] = (char)p[i];
  text[n] = 0;
  const char *s = text, *end = text + n;
  while (s < end) {
    int32_t cp;
    const char *next;
    if (*s == 0) { cp = 0; next = s + 1; }
    else next = utf8codepoint(s, &cp);
    if (next > end) next = end;
    if (*s && utf8nvalid(s, (size_t)(next - s))) {
      // Not UTF-8: the byte as it is, which the tokeniser stores as it is.
      s = put_text_char(s, end, devno);
      continue;
    }
    int following = next < end ? (unsigned char)*next : 0;
    if (cp < 0x20 || cp == '"') {
      char b[16];
      snprintf(b, sizeof b, is_hex_digit(following) ? "\\x%06x" : "\\x%02x", (unsigned)cp);
      c_puts(b, devno);
    } else if (cp >= 0x100000 && cp <= 0x1000FF) {
      c_putch('\\', devno);
      c_putch(cp & 0xFF, devno);
    } else if (cp == '\\') {
      c_puts("\\\\", devno);
    } else {
      c_putch(cp, devno);
    }
    s = next;
  }
}

// Comments are listed as stored, so that listing and reading them back
// gives the same text.
static void put_comment(const uint32_t *p, uint32_t n, uint8_t devno) {
  char text[SIZE_IBUF + 1];
  for (uint32_t i = 0; i < n; i++) text[i] = (char)p[i];
  text[n] = 0;
  for (const char *s = text, *end = text + n; s < end;) s = put_text_char(s, end, devno);
}

static bool ident_char(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The token listed after the one at p: implicit END IF tokens list as
// nothing.
static const uint32_t *shown_after(const uint32_t *p) {
  while (*p == TOK_IMPLICIT_ENDIF) p++;
  return p;
}

// The start of the text that the lister writes for the token at p, enough
// to tell whether it would run on into the text before it.
void Basic::listed_start(const uint32_t *p, char *out, size_t size) {
  const char *text = "";
  char sigil[2] = {0, 0};
  switch (*p) {
  case TOK_NUMBER: text = "0"; break;
  case TOK_HEXNUM: text = "$"; break;
  case TOK_STRING: text = "\""; break;
  case TOK_NATIVE_CALL: text = "|"; break;
  case TOK_NUMVAR: text = nvar_names.name(p[1]); break;
  case TOK_STRVAR: text = svar_names.name(p[1]); break;
  case TOK_NUMARRAY: text = num_arr_names.name(p[1]); break;
  case TOK_STRARRAY: text = str_arr_names.name(p[1]); break;
  case TOK_LOCAL_NUMVAR: case TOK_LOCAL_STRVAR: sigil[0] = '@'; break;
  case TOK_NUMLIST: case TOK_STRLIST: case TOK_NUMLIST_REF: case TOK_STRLIST_REF: sigil[0] = '~'; break;
  case TOK_EOL: break;
  default:
    if (*p < kwtbl.size() && kwtbl[*p]) text = kwtbl[*p];
    break;
  }
  snprintf(out, size, "%s%s", sigil, text);
}

// Whether a blank must stand between the token t, whose text ends in the
// character last, and the token at np, so that the two read back as they
// are: a word would run on into the next word or number, "$" into hex
// digits, a variable into "(" (which makes an array), or an operator into
// a longer one ("<" and ">" into "<>").
bool Basic::blank_keeps_apart(token_t t, int last, const uint32_t *np) {
  char next[40];
  listed_start(np, next, sizeof next);
  if (!next[0]) return false;
  if (ident_char(last) && (ident_char((unsigned char)next[0]) || next[0] == '$')) return true;
  // A sigil without a name would take the next word as its name.
  if ((last == '~' || last == '@' || last == '&') && ident_char((unsigned char)next[0])) return true;
  if (t == I_DOLLAR && is_hex_digit((unsigned char)next[0])) return true;
  if (*np == I_OPENPAR &&
      (t == TOK_NUMVAR || t == TOK_STRVAR || t == TOK_LOCAL_NUMVAR || t == TOK_LOCAL_STRVAR ||
       t == TOK_NUMLIST_REF || t == TOK_STRLIST_REF))
    return true;
  if (t < kwtbl.size() && kwtbl[t]) {
    char joined[80];
    snprintf(joined, sizeof joined, "%s%s", kwtbl[t], next);
    int k = lookup(joined);
    if (k >= 0 && (token_t)k != t && strlen(kwtbl[k]) > strlen(kwtbl[t])) return true;
  }
  return false;
}

// Whether a blank follows the value token t at p, of size words.
bool Basic::value_blank(token_t t, const uint32_t *p, int size) {
  const uint32_t *np = shown_after(p + size);
  if (!tight_after_value(*np)) return true;
  // What the value ends in: "$", a letter or digit, or the sigil of a
  // local or list whose name is empty.
  int last = 'A';
  if (t == TOK_STRVAR || t == TOK_LOCAL_STRVAR || t == TOK_STRLIST_REF) last = '$';
  else if (t == TOK_LOCAL_NUMVAR && !*nvar_names.name(p[1])) last = '@';
  else if (t == TOK_NUMLIST_REF && !*num_lst_names.name(p[1])) last = '~';
  return blank_keeps_apart(t, last, np);
}

int Basic::putlist(uint32_t *ip, uint8_t devno) {
  int column = -1;
  int indent = (int8_t)(ip[2] & 0xFF);
  if (indent > 10) indent = 10;
  for (int i = 0; i < indent; i++) c_putch(' ', devno);
  uint32_t *p = ip + 3;
  bool first = true;
  while (*p != TOK_EOL) {
    token_t t = *p;
    int size = token_size(p);
    if (t < kwtbl.size() && kwtbl[t]) {
      bool is_word = (kwtbl[t][0] >= 'A' && kwtbl[t][0] <= 'Z') || (kwtbl[t][0] >= 'a' && kwtbl[t][0] <= 'z');
      bool names_proc = t == I_CALL || t == I_FN || (t == I_PROC && size == 2);
      if (t == I_APOST && !first) c_puts("  ", devno);
      set_colour(t == I_LABEL ? COL_NAME : is_word ? COL_KEYWORD : COL_OPERATOR);
      c_puts(kwtbl[t], devno);
      set_colour(COL_TEXT);
      int last = kwtbl[t][strlen(kwtbl[t]) - 1];
      if (names_proc) {
        c_putch(' ', devno);
        set_colour(COL_NAME);
        const char *name = proc_names.name(p[1]);
        c_puts(name, devno);
        set_colour(COL_TEXT);
        last = *name ? name[strlen(name) - 1] : ' ';
      }
      if (t == I_APOST || t == I_REM || t == TOK_HASH_LINE) {
        if (t == I_REM) c_putch(' ', devno);
        if (t == TOK_HASH_LINE) {
          // "#" and a comment that starts with REQUIRE would read back as
          // another keyword.
          char joined[40];
          uint32_t n = p[1] < sizeof joined - 2 ? p[1] : sizeof joined - 2;
          joined[0] = '#';
          for (uint32_t i = 0; i < n; i++) joined[i + 1] = (char)p[2 + i];
          joined[n + 1] = 0;
          int k = lookup(joined);
          if (k >= 0 && k != I_HASH) c_putch(' ', devno);
        }
        set_colour(COL_COMMENT);
        put_comment(p + 2, p[1], devno);
        set_colour(COL_TEXT);
        break;
      }
      if (t == I_LABEL) {
        set_colour(COL_NAME);
        const char *name = label_names.name(p[1]);
        c_puts(name, devno);
        set_colour(COL_TEXT);
        // A blank keeps the name apart from a following word or value.
        const uint32_t *np = shown_after(p + 2);
        if (!tight_after_value(*np) || blank_keeps_apart(TOK_NONE, *name ? name[strlen(name) - 1] : '&', np))
          c_putch(' ', devno);
      } else {
        const uint32_t *np = shown_after(p + size);
        token_t n = *np;
        if ((t == I_COMMA || t == I_GOSUB || t == I_GOTO || t == I_RESTORE) && p[1] == I_LABEL)
          n = I_LABEL, np = p + 1;
        bool blank = true;
        if (n == I_OPENPAR &&
            (t == I_CHAR || t == I_CMD || t == I_PLAY || t == I_SYS ||
             (t < numfuntbl.size() && numfuntbl[t]) || (t < strfuntbl.size() && strfuntbl[t])))
          blank = false;
        else if (n == I_COLON || n == TOK_EOL || n == TOK_IMPLICIT_ENDIF)
          blank = false;
        else if (sstyle(t, tight_keywords, sizeof tight_keywords / sizeof *tight_keywords))
          blank = sstyle(n, spaced_words, sizeof spaced_words / sizeof *spaced_words);
        if (t == I_COLON) blank = false;
        if (!blank) blank = blank_keeps_apart(names_proc ? TOK_NONE : t, last, np);
        if (blank) c_putch(' ', devno);
        if (np == p + 1) {
          // GOTO &label and friends: the label is listed as its own token.
          size = 1;
        }
      }
    } else {
      switch (t) {
      case TOK_NUMBER: {
        char b[40];
        format_number_exact(get_number(p + 1), b, sizeof b);
        set_colour(COL_NUMBER);
        c_puts(b, devno);
        set_colour(COL_TEXT);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      }
      case TOK_HEXNUM: {
        char b[16];
        uint32_t v = p[1];
        snprintf(b, sizeof b, v < 0x100 ? "$%02X" : v >= 0x10000 ? "$%08X" : "$%04X", v);
        set_colour(COL_NUMBER);
        c_puts(b, devno);
        set_colour(COL_TEXT);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      }
      case TOK_NUMVAR: case TOK_STRVAR:
        set_colour(COL_VAR);
        c_puts((t == TOK_NUMVAR ? nvar_names : svar_names).name(p[1]), devno);
        if (t == TOK_STRVAR) c_putch('$', devno);
        set_colour(COL_TEXT);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      case TOK_LOCAL_NUMVAR: case TOK_LOCAL_STRVAR:
        set_colour(COL_LOCAL);
        c_putch('@', devno);
        c_puts((t == TOK_LOCAL_NUMVAR ? nvar_names : svar_names).name(p[1]), devno);
        if (t == TOK_LOCAL_STRVAR) c_putch('$', devno);
        set_colour(COL_TEXT);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      case TOK_NATIVE_CALL: {
        uint64_t a = (uint64_t)p[1] | ((uint64_t)p[2] << 32);
        const char *n = get_name((void *)(uintptr_t)a);
        c_putch('|', devno);
        c_puts(n ? n : "?", devno);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      }
      case TOK_NUMARRAY: case TOK_NUMLIST:
        if (t == TOK_NUMLIST) c_putch('~', devno);
        set_colour(COL_VAR);
        c_puts((t == TOK_NUMARRAY ? num_arr_names : num_lst_names).name(p[1]), devno);
        set_colour(COL_TEXT);
        c_putch('(', devno);
        break;
      case TOK_STRARRAY: case TOK_STRLIST:
        if (t == TOK_STRLIST) c_putch('~', devno);
        set_colour(COL_VAR);
        c_puts((t == TOK_STRARRAY ? str_arr_names : str_lst_names).name(p[1]), devno);
        c_putch('$', devno);
        set_colour(COL_TEXT);
        c_putch('(', devno);
        break;
      case TOK_NUMLIST_REF: case TOK_STRLIST_REF:
        set_colour(COL_VAR);
        c_putch('~', devno);
        c_puts((t == TOK_NUMLIST_REF ? num_lst_names : str_lst_names).name(p[1]), devno);
        if (t == TOK_STRLIST_REF) c_putch('$', devno);
        set_colour(COL_TEXT);
        if (value_blank(t, p, size)) c_putch(' ', devno);
        break;
      case TOK_IMPLICIT_ENDIF:
        break;
      case TOK_STRING: {
        set_colour(COL_STRING);
        c_putch('"', devno);
        put_string_body(p + 2, p[1], devno);
        c_putch('"', devno);
        set_colour(COL_TEXT);
        token_t n = *shown_after(p + size);
        if (n == I_AS || n == I_ELSE || n == I_FOR || n == I_THEN || n == I_TO || n == TOK_NUMVAR)
          c_putch(' ', devno);
        break;
      }
      default:
        err = ERR_SYS;
        return column;
      }
    }
    first = false;
    if (size < 0) break;
    p += size;
    if (p <= cur_token) column = devno == 0 && redirect_output_file >= 0 ? dev0_column : con ? con->x() : -1;
  }
  return column;
}

void recalc_indent_line(uint32_t *lp) {
  uint32_t *p = lp + 3;
  token_t f = *p;
  bool counted = false;
  if (f == I_ELSE || f == I_ENDIF || f == I_LOOP || f == I_NEXT || f == I_WEND ||
      f == TOK_IMPLICIT_ENDIF) {
    indent_level -= 2;
    counted = true;
  }
  if (indent_level < 0) indent_level = 0;
  // The top bit keeps this word from reading as a keyword token.
  lp[2] = 0x80000000u | (uint8_t)indent_level;
  int8_t level = indent_level;
  token_t prev = TOK_NONE;
  if (counted) { prev = f; p++; }
  while (*p != TOK_EOL) {
    token_t t = *p;
    int size = token_size(p);
    if (size < 0) break;
    switch (t) {
    case I_ENDIF: case I_LOOP: case I_NEXT: case I_WEND: case TOK_IMPLICIT_ENDIF:
      level -= 2;
      break;
    case I_FOR:
      if (p[1] == I_APPEND || p[1] == I_DIRECTORY || p[1] == I_INPUT || p[1] == I_OUTPUT) break;
      if (prev != I_EXIT) level += 2;
      break;
    case I_DO: case I_WHILE:
      // EXIT DO, EXIT WHILE and the condition of LOOP WHILE open nothing.
      if (prev != I_EXIT && !(t == I_WHILE && prev == I_LOOP)) level += 2;
      break;
    case I_IF:
      if (prev != I_ELSE) level += 2;
      break;
    default:
      break;
    }
    indent_level = level;
    prev = t;
    p += size;
  }
  if (f == I_ELSE) indent_level = level + 2;
}

void Basic::recalc_indent() {
  indent_level = 0;
  if (!program || program_size <= 0) return;
  for (uint32_t *lp = program; *lp && !err; lp += *lp) recalc_indent_line(lp);
}
