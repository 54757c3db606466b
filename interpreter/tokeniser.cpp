// The tokeniser: one line of BASIC text in lbuf becomes intermediate code in
// icode_buf.
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include "basic.h"
#include "utf8.h"
#include "system/basic_config.h"
#include "native/qv_tcc.h"
#include "system/sdfiles.h"

uint16_t hex2value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

static inline bool is_alpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
static inline bool is_hex(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static inline bool is_space(int c) { return c > 0 && c < 0x80 && isspace(c); }

// The UTF-8 bytes of a code point; returns their number.
static int encode_utf8(char *out, uint32_t cp) {
  char *end = utf8catcodepoint(out, (int32_t)cp, 8);
  return end ? (int)(end - out) : 0;
}

namespace {
// Keyword candidates by the upper-case form of their first byte, so that a
// lookup only compares the few keywords that can match.  Rebuilt when the
// keyword table grows.
struct KeywordIndex {
  std::vector<token_t> by_first[256];
  size_t built_for = 0;
  const std::vector<token_t> &candidates(unsigned char c) {
    if (built_for != kwtbl.size() || kwtbl.data() != table_data) {
      for (auto &v : by_first) v.clear();
      for (token_t t = 0; t < kwtbl.size(); t++) {
        const char *k = kwtbl[t];
        if (!k || !*k) continue;
        by_first[(unsigned char)toupper((unsigned char)k[0])].push_back(t);
      }
      built_for = kwtbl.size();
      table_data = kwtbl.data();
    }
    return by_first[(unsigned char)toupper(c)];
  }
  const char *const *table_data = nullptr;
};
KeywordIndex kw_index;
}  // namespace

// Takes the keyword that starts str.  When keywords need a separator, a
// keyword that ends in a letter must not run on into a letter, digit or "_"
// (ELSE and FN excepted), and the first acceptable entry wins.  When they
// need none, the longest matching keyword wins, so that RETURN is not read
// as RET followed by URN.
int lookup(const char *str) {
  const std::vector<token_t> &cand = kw_index.candidates((unsigned char)*str);
  int best = -1;
  size_t best_len = 0;
  bool sep_optional = CONFIG.keyword_sep_optional;
  for (token_t t : cand) {
    const char *k = kwtbl[t];
    size_t len = strlen(k);
    if (strncasecmp(k, str, len) != 0) continue;
    if (sep_optional) {
      if (len > best_len) { best = (int)t; best_len = len; }
      continue;
    }
    unsigned char last = (unsigned char)k[len - 1];
    unsigned char next = (unsigned char)str[len];
    if (!is_alpha(last) || t == I_ELSE || t == I_FN ||
        !(is_alpha(next) || is_digit(next) || next == '_'))
      return (int)t;
  }
  return best;
}

uint8_t parse_identifier(const char *ptr, char *buf) {
  uint8_t n = 0;
  if (is_alpha((unsigned char)*ptr)) {
    while (n < 30 && (is_alpha((unsigned char)ptr[n]) || is_digit((unsigned char)ptr[n]) || ptr[n] == '_')) {
      buf[n] = ptr[n];
      n++;
    }
  }
  buf[n] = 0;
  return n;
}

// Sizes the label table to the label names; new records are empty.
static bool grow_labels(Basic *b) {
  int32_t n = (int32_t)b->label_names.count;
  if (n <= b->labels_count) return true;
  label_t *nl = (label_t *)realloc(b->labels, sizeof(label_t) * n);
  if (!nl) {
    free(b->labels); b->labels = nullptr; b->labels_count = 0;
    err = ERR_OOM;
    return false;
  }
  memset(nl + b->labels_count, 0, sizeof(label_t) * (n - b->labels_count));
  b->labels = nl; b->labels_count = n;
  return true;
}

static bool grow_procs(Basic *b) {
  int32_t n = (int32_t)b->proc_names.count;
  if (n <= b->procs_count) return true;
  proc_t *np = (proc_t *)realloc(b->procs, sizeof(proc_t) * n);
  if (!np) {
    free(b->procs); b->procs = nullptr; b->procs_count = 0;
    err = ERR_OOM;
    return false;
  }
  memset(np + b->procs_count, 0, sizeof(proc_t) * (n - b->procs_count));
  b->procs = np; b->procs_count = n;
  return true;
}

// A program is tokenised more than once on its way in (the loader checks it
// first), so #REQUIRE links a module only when no unit of that name is
// linked yet.
static bool module_linked(const char *name) {
  for (int i = 1; const char *n = qv_module_name(i); i++)
    if (strcmp(n, name) == 0) return true;
  return false;
}

int Basic::toktoi(bool program_mode, const char *text) {
  const char *s = text ? text : lbuf;
  int w = 0;
  bool first_token = program_mode;
  bool program_line = false;
  bool statement_start = true;
  bool if_seen = false;
  int open_ifs = 0;
  bool require_pending = false;
  char name[31];
  uint32_t *ib = icode_buf;
  // The keyword token written last, or TOK_NONE when something else was.
  token_t prev_kw = TOK_NONE;

  for (;;) {
    while (is_space((unsigned char)*s)) s++;
    if (require_pending && *s != '"') {
      err = ERR_SYNTAX;
      err_expected = gettext("expected module name");
      return 0;
    }
    if (!*s) break;

    int t = lookup(s);
    if (t >= 0) {
      size_t len = strlen(kwtbl[t]);
      if (t == I_REQUIRE) require_pending = true;
      if (w >= 254) { err = ERR_IBUFOF; return 0; }
      if (t == I_IF && prev_kw == I_END) {
        ib[w - 1] = I_ENDIF;
        s += len;
        continue;
      }
      if (t == I_IF) if_seen = true;
      if (t == I_REM || t == I_APOST) {
        if (w + open_ifs >= 254) { err = ERR_IBUFOF; return 0; }
        while (open_ifs) { ib[w++] = TOK_IMPLICIT_ENDIF; open_ifs--; }
      }
      token_t tok = (token_t)t;
      if (tok == I_HASH && statement_start) tok = TOK_HASH_LINE;
      token_t before = prev_kw;
      ib[w++] = tok;
      prev_kw = tok;
      if (tok == I_COLON) statement_start = true;
      else if (tok != TOK_HASH_LINE) statement_start = false;
      first_token = false;
      s += len;

      if (if_seen && (tok == I_GOTO || tok == I_THEN)) {
        while (is_space((unsigned char)*s)) s++;
        if (*s && lookup(s) != I_APOST) open_ifs++;
        if_seen = false;
      }

      switch (tok) {
      case I_DOLLAR:
        if (is_hex((unsigned char)*s)) {
          uint32_t v = 0;
          int digits = 0;
          while (is_hex((unsigned char)*s)) {
            if (++digits > 8) { err = ERR_VOF; return 0; }
            v = (v << 4) | hex2value(*s);
            s++;
          }
          if (w >= 252) { err = ERR_IBUFOF; return 0; }
          ib[w - 1] = TOK_HEXNUM;
          ib[w++] = v;
        }
        break;
      case I_LABEL: {
        if (w >= 254) { err = ERR_IBUFOF; return 0; }
        while (is_space((unsigned char)*s)) s++;
        s += parse_identifier(s, name);
        int idx = label_names.assign(name, true);
        if (idx < 0 || !grow_labels(this)) { err = ERR_OOM; return 0; }
        ib[w++] = (uint32_t)idx;
        break;
      }
      case I_CALL:
      case I_FN: {
        while (is_space((unsigned char)*s)) s++;
        s += parse_identifier(s, name);
        int idx = proc_names.assign(name, true);
        if (idx < 0 || !grow_procs(this)) { err = ERR_OOM; return 0; }
        if (w >= 254) { err = ERR_IBUFOF; return 0; }
        ib[w++] = (uint32_t)idx;
        break;
      }
      case I_PROC: {
        if (before == I_END || before == I_HELP) break;
        if (!program_line) { err = ERR_COM; return 0; }
        if (w >= 254) { err = ERR_IBUFOF; return 0; }
        while (is_space((unsigned char)*s)) s++;
        s += parse_identifier(s, name);
        int idx = proc_names.assign(name, program_line);
        if (idx < 0 || !grow_procs(this)) { err = ERR_OOM; return 0; }
        ib[w++] = (uint32_t)idx;
        break;
      }
      case I_APOST:
      case I_REM:
      case TOK_HASH_LINE: {
        while (is_space((unsigned char)*s)) s++;
        int L = (int)strlen(s);
        if (w + L >= 253) { err = ERR_IBUFOF; return 0; }
        ib[w++] = (uint32_t)L;
        for (int i = 0; i < L; i++) ib[w++] = (uint32_t)(int32_t)(signed char)s[i];
        s += L;
        break;
      }
      default:
        break;
      }
      continue;
    }

    unsigned char c = (unsigned char)*s;
    prev_kw = TOK_NONE;
    if (is_digit(c) || c == '.') {
      if (w >= 252) { err = ERR_IBUFOF; return 0; }
      char *end;
      double d = strtod(s, &end);
      if (end == s) {
        err = ERR_SYNTAX;
        err_expected = gettext("invalid number");
        return 0;
      }
      // A literal beyond the range of a double would list as "inf", which
      // reads back as a variable name.
      if (!std::isfinite(d)) { err = ERR_VOF; return 0; }
      ib[w++] = TOK_NUMBER;
      put_number(ib + w, d);
      w += 2;
      s = end;
      if (first_token) program_line = true;
      first_token = false;
      continue;
    }
    if (c == '"') {
      s++;
      ib[w++] = TOK_STRING;
      int len_pos = w++;
      int n = 0;
      while (*s && *s != '"') {
        char enc[8];
        int k;
        const char *next;
        if (*s == '\\' && s[1] == '\\') {
          enc[0] = '\\'; k = 1; next = s + 2;
        } else if (*s == '\\' && s[1] == 'x') {
          // Six digits reach every code point; a seventh digit is text.
          uint32_t cp = 0;
          int digits = 0;
          next = s + 2;
          while (digits < 6 && is_hex((unsigned char)*next)) { cp = (cp << 4) | hex2value(*next); next++; digits++; }
          if (cp > 0x10FFFF) cp = 0xFFFD;
          k = encode_utf8(enc, cp);
        } else if (*s == '\\' && s[1]) {
          k = encode_utf8(enc, 0x100000 + (unsigned char)s[1]);
          next = s + 2;
        } else {
          enc[0] = *s; k = 1; next = s + 1;
        }
        // A literal that reaches the end of the buffer ends here; the rest
        // of the line is read as ordinary text.
        if (w + k > 253) break;
        for (int i = 0; i < k; i++) ib[w++] = (uint32_t)(int32_t)(signed char)enc[i];
        n += k;
        s = next;
      }
      ib[len_pos] = (uint32_t)n;
      if (*s == '"') s++;
      if (require_pending) {
        // The module comes in now, so that the lines after this one know
        // its keywords.
        require_pending = false;
        char module_name[256];
        int k = 0;
        for (int i = 0; i < n && k < 255; i++) module_name[k++] = (char)ib[len_pos + 1 + i];
        module_name[k] = 0;
        if (!module_linked(module_name)) {
          // A loader program reads its lines through lbuf, which holds the
          // rest of this line, and through the working file, from which a
          // program being loaded comes.
          char saved[sizeof lbuf];
          memcpy(saved, lbuf, sizeof lbuf);
          FILE *working = bfs.tfile;
          bfs.tfile = nullptr;
          int loaded = qv_load_module(module_name);
          bfs.tmpClose();
          bfs.tfile = working;
          memcpy(lbuf, saved, sizeof lbuf);
          if (loaded < 0) return 0;
        }
      }
      continue;
    }
    if (c == '~' || c == '@' || is_alpha(c)) {
      char sigil = 0;
      if (c == '~' || c == '@') { sigil = (char)c; s++; }
      s += parse_identifier(s, name);
      if (w >= 253) { err = ERR_IBUFOF; return 0; }
      token_t tok;
      VarNames *names;
      int kind;  // 0 number, 1 string, 2 num array, 3 str array, 4 num list, 5 str list
      if (*s == '(') {
        if (sigil == '@') { err = ERR_NOT_SUPPORTED; return 0; }
        s++;
        if (sigil == '~') { tok = TOK_NUMLIST; names = &num_lst_names; kind = 4; }
        else { tok = TOK_NUMARRAY; names = &num_arr_names; kind = 2; }
      } else if (*s == '$' && s[1] == '(') {
        if (sigil == '@') { err = ERR_NOT_SUPPORTED; return 0; }
        s += 2;
        if (sigil == '~') { tok = TOK_STRLIST; names = &str_lst_names; kind = 5; }
        else { tok = TOK_STRARRAY; names = &str_arr_names; kind = 3; }
      } else if (*s == '$') {
        s++;
        if (sigil == '~') { tok = TOK_STRLIST_REF; names = &str_lst_names; kind = 5; }
        else if (sigil == '@') { tok = TOK_LOCAL_STRVAR; names = &svar_names; kind = 1; }
        else { tok = TOK_STRVAR; names = &svar_names; kind = 1; }
      } else {
        if (sigil == '~') { tok = TOK_NUMLIST_REF; names = &num_lst_names; kind = 4; }
        else if (sigil == '@') { tok = TOK_LOCAL_NUMVAR; names = &nvar_names; kind = 0; }
        else { tok = TOK_NUMVAR; names = &nvar_names; kind = 0; }
      }
      int idx = names->assign(name, program_line);
      if (idx < 0) { err = ERR_OOM; return 0; }
      bool failed = false;
      switch (kind) {
      case 0: failed = nvar.reserve(names->count); break;
      case 1: failed = svar.reserve(names->count); break;
      case 2: failed = num_arr.reserve(names->count); break;
      case 3: failed = str_arr.reserve(names->count); break;
      case 4: failed = num_lst.reserve(names->count); break;
      case 5: failed = str_lst.reserve(names->count); break;
      }
      if (failed) { err = ERR_OOM; return 0; }
      ib[w++] = tok;
      ib[w++] = (uint32_t)idx;
      continue;
    }
    if (c == '|') {
      s++;
      s += parse_identifier(s, name);
      void *address = get_symbol(name);
      if (!address) {
        err = ERR_UNDEFSYM;
        strncpy(tbuf, name, sizeof(tbuf) - 1);
        tbuf[sizeof(tbuf) - 1] = 0;
        err_expected = tbuf;
        return 0;
      }
      if (w >= 252) { err = ERR_IBUFOF; return 0; }
      ib[w++] = TOK_NATIVE_CALL;
      ib[w++] = (uint32_t)(uintptr_t)address;
      ib[w++] = (uint32_t)((uint64_t)(uintptr_t)address >> 32);
      // A "#" after it is the sigil of a double argument, not a "#" line.
      statement_start = false;
      continue;
    }
    err = ERR_SYNTAX;
    return 0;
  }

  if (w + open_ifs + 1 > SIZE_IBUF - 1) { err = ERR_IBUFOF; return 0; }
  while (open_ifs) { ib[w++] = TOK_IMPLICIT_ENDIF; open_ifs--; }
  ib[w++] = TOK_EOL;
  return w;
}
