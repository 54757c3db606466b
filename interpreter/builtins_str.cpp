// The built-in string functions: substrings, case, conversions to text, the
// string arguments and return slots of calls.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "basic.h"
#include "messages.h"
#include "utf8.h"

namespace {
bool close_paren(uint32_t *&cur) {
  if (*cur != I_CLOSEPAR) { err = ERR_PAREN; return false; }
  cur++;
  return true;
}

void illegal(const char *detail) {
  err = ERR_VALUE;
  err_expected = gettext(detail);
}

// A length or count operand as an int: NaN and negative values count as 0,
// values beyond the int range as its largest value.
int clamp_count(double n) {
  if (!(n > 0)) return 0;
  return n >= 2147483647.0 ? INT_MAX : (int)n;
}
}  // namespace

bool Basic::getstrparam(BString &s) {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return false; }
  cur_token++;
  s = istrexp();
  if (err) return false;
  return close_paren(cur_token);
}

bool Basic::getstrparam_comma(BString &s) {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return false; }
  cur_token++;
  s = istrexp();
  if (err) return false;
  if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return false; }
  cur_token++;
  return true;
}

BString Basic::sarg() {
  int32_t n = to_int32(getparam());
  if (err) return BString();
  if (str_arg_sp == 0 || gosub_sp == 0) { err = ERR_UNDEFARG; return BString(); }
  uint32_t count = frame_arg_count(true);
  if ((uint32_t)n >= count) { E_VALUE(0, (int)count - 1); return BString(); }
  return str_arg_stack[gosub_stack[gosub_sp - 1].str_base + (uint32_t)n];
}

BString Basic::sbin() {
  double x = getparam();
  if (err) return BString();
  return BString((unsigned int)(uint32_t)to_int64(x), 2);
}

BString Basic::shex() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  uint32_t v;
  if (getParam(v, TOK_NONE) || !close_paren(cur_token)) return BString();
  BString s((unsigned int)v, 16);
  s.toUpperCase();
  return s;
}

// The operands of LEFT$, RIGHT$, BLEFT$ and BRIGHT$: ( s$, n ).
void Basic::ilrstr_args(BString &s, int &count) {
  if (!getstrparam_comma(s)) return;
  double n;
  if (getParam(n, I_CLOSEPAR)) return;
  // As ceil(n) < 0, without the call.
  if (n <= -1) { illegal("negative substring length"); return; }
  count = clamp_count(n);
}

// The operand is cut down to the result in place, and every path returns
// it, so that it is built in the caller's place; on an error the caller
// drops it.
BString Basic::ilrstr(bool right, bool bytes) {
  BString s;
  int c = 0;
  ilrstr_args(s, c);
  if (err) return s;
  unsigned int n = (unsigned int)c, start = 0, end = n;
  if (right) {
    end = bytes ? s.length() : s.codepointCount();
    start = n > end ? 0 : end - n;
  }
  if (bytes) s.cut(start, end);
  else s.cutMB(start, end);
  return s;
}

BString Basic::sleft() { return ilrstr(false, false); }
BString Basic::sright() { return ilrstr(true, false); }
BString Basic::sbleft() { return ilrstr(false, true); }
BString Basic::sbright() { return ilrstr(true, true); }

// Whether the words of a string literal are all ASCII bytes.
static inline bool ascii_words(const uint32_t *p, uint32_t n) {
  uint32_t any = 0, i = 0;
  for (; i + 4 <= n; i += 4) any |= p[i] | p[i + 1] | p[i + 2] | p[i + 3];
  for (; i < n; i++) any |= p[i];
  return any < 0x80;
}

// MID$(s$, start [, len]) on code points.  A negative len gives the part
// before start, as the substring operation takes reversed ends.  As in
// ilrstr, the result is the operand cut down in place.
BString Basic::smid() {
  BString s;
  // A literal is read where it stands in the icode: only the part that is
  // cut out is copied when the code points up to its end are all ASCII
  // bytes, as they then are the bytes.  The literal last found all ASCII is
  // remembered, so that a loop does not check it each time.
  const uint32_t *literal = nullptr;
  uint32_t literal_len = 0;
  if (cur_token[0] == I_OPENPAR && cur_token[1] == TOK_STRING &&
      cur_token[3 + cur_token[2]] == I_COMMA) {
    literal_len = cur_token[2];
    literal = cur_token + 3;
    cur_token += 4 + literal_len;
  } else if (!getstrparam_comma(s)) {
    return s;
  }
  double start_d = iexp();
  if (err) return s;
  // As ceil(start_d) < 0, without the call.
  if (start_d <= -1) { illegal("negative string offset"); return s; }
  int start = clamp_count(start_d);
  int len;
  if (*cur_token == I_COMMA) {
    cur_token++;
    double len_d = iexp();
    if (err) return s;
    len = len_d > 2147483647.0 ? INT_MAX : to_int32(len_d);
  } else {
    if (literal && !get_literal_text(s, literal, literal_len)) { err = ERR_OOM; return s; }
    literal = nullptr;
    len = (int)s.codepointCount() - start;
  }
  if (!close_paren(cur_token)) return s;
  uint32_t end = (uint32_t)start + (uint32_t)len;
  if (literal) {
    // As substringMB counts.
    uint32_t left = (uint32_t)start, right = end;
    if (left > right) std::swap(left, right);
    if (right > literal_len) right = literal_len;
    bool ascii = literal == ascii_literal && ascii_literal_generation == program_generation;
    if (!ascii && ascii_words(literal, literal_len)) {
      ascii = true;
      if (in_program(literal)) {
        ascii_literal = literal;
        ascii_literal_generation = program_generation;
      }
    }
    if (ascii || ascii_words(literal, right)) {
      if (!get_literal_text(s, literal + left, left < right ? right - left : 0)) err = ERR_OOM;
      return s;
    }
    if (!get_literal_text(s, literal, literal_len)) { err = ERR_OOM; return s; }
  }
  s.cutMB((unsigned int)start, end);
  return s;
}

BString Basic::sbmid() {
  BString s;
  if (!getstrparam_comma(s)) return BString();
  int start, len;
  if (getParam(start, TOK_NONE)) return BString();
  if (start < 0) { illegal("negative string offset"); return BString(); }
  if (*cur_token == I_COMMA) {
    cur_token++;
    if (getParam(len, TOK_NONE)) return BString();
  } else {
    len = (int)s.length() - start;
  }
  if (!close_paren(cur_token)) return BString();
  uint32_t end = (uint32_t)start + (uint32_t)len;
  return s.substring((unsigned int)start, end);
}

BString Basic::schr() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  int n;
  if (getParam(n, 0, 1114111, TOK_NONE) || !close_paren(cur_token)) return BString();
  if (n == 0) return BString((char)0);
  char enc[5] = {0};
  utf8catcodepoint(enc, n, 4);
  return BString(enc);
}

BString Basic::serror() {
  double x = getparam();
  if (err) return BString();
  uint32_t n = (uint32_t)to_int64(x);
  if (n >= ERRMSG_COUNT) { E_VALUE(0, ERRMSG_COUNT - 1); return BString(); }
  return BString(gettext(errmsg[n]));
}

BString Basic::slcase() {
  BString s;
  if (!getstrparam(s)) return BString();
  if (s.isValid()) utf8lwr(s.wbuffer());
  return s;
}

BString Basic::sucase() {
  BString s;
  if (!getstrparam(s)) return BString();
  if (s.isValid()) utf8upr(s.wbuffer());
  return s;
}

BString Basic::sret() {
  int32_t n = to_int32(getparam());
  if (err) return BString();
  if ((uint32_t)n >= MAX_RET) { E_VALUE(0, MAX_RET - 1); return BString(); }
  return ret_str[n];
}

BString Basic::sstr() {
  double x = getparam();
  if (err) return BString();
  char buf[64];
  snprintf(buf, sizeof buf, "%0g", x);
  return BString(buf);
}

// STRING$(n, c) or STRING$(n, s$): n copies of one byte.
BString Basic::sstring() {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  int n;
  if (getParam(n, I_COMMA)) return BString();
  if (n < 0) { illegal("negative length"); return BString(); }
  char fill;
  if (is_strexp()) {
    BString s = istrexp();
    if (err) return BString();
    if (!s.isValid() || s.length() == 0) { illegal("need min 1 character"); return BString(); }
    fill = s[0u];
    if (!close_paren(cur_token)) return BString();
  } else {
    int c;
    if (getParam(c, 0, 255, I_CLOSEPAR)) return BString();
    fill = (char)c;
  }
  BString out;
  if (!out.reserve((unsigned int)n)) { err = ERR_OOM; return BString(); }
  char *b = out.wbuffer();
  for (int i = 0; i < n; i++) b[i] = fill;
  out.setLength((unsigned int)n, (unsigned char)fill < 0x80);
  return out;
}

// name$ = name$ + ...: appends to the variable in place instead of copying
// it first.  Taken only when nothing in the rest of the statement can run
// code that changes the variable meanwhile (FN, native calls and module
// functions); true when the assignment was carried out.
bool Basic::append_in_place(uint32_t idx, BString &target) {
  if (cur_token[0] != TOK_STRVAR || cur_token[1] != idx || cur_token[2] != I_PLUS) return false;
  // The scan for such code is needed only where the program's own check
  // does not cover the statement.
  if (!in_program(cur_token) || program_may_call) {
    for (uint32_t *p = cur_token + 3; !(*p == I_COLON || *p == I_ELSE || *p == TOK_EOL ||
                                        *p == TOK_IMPLICIT_ENDIF || *p == I_APOST);) {
      token_t t = *p;
      if (t == I_FN || t == TOK_NATIVE_CALL || t >= KW_BUILTIN_COUNT) return false;
      int size = token_size(p);
      if (size <= 0) break;
      p += size;
    }
  }
  if (!target.isValid()) return false;
  cur_token += 3;
  BString rest = istrexp();
  // An error stops where the usual evaluation would have stopped.
  if (!err && !target.concat(rest)) err = ERR_OOM;
  return true;
}
