// The built-in numeric functions: arithmetic, the call arguments and
// return slots, and the numeric functions of strings.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "basic.h"
#include "utf8.h"

namespace {
// Reads "(" or fails with error 19.
bool open_paren(uint32_t *&cur) {
  if (*cur != I_OPENPAR) { err = ERR_PAREN; return false; }
  cur++;
  return true;
}

// On failure the cursor stays on the offending token; callers return at once with err set.
bool close_paren(uint32_t *&cur) {
  if (*cur != I_CLOSEPAR) { err = ERR_PAREN; return false; }
  cur++;
  return true;
}
}  // namespace

// gosub_sp is one past the innermost frame, so the counts are those of the call now running, and 0
// outside a call.
uint32_t Basic::frame_arg_count(bool str) {
  if (gosub_sp == 0) return 0;
  const gosub_frame_t &f = gosub_stack[gosub_sp - 1];
  return str ? f.str_args : f.num_args;
}

double Basic::nabs() {
  double x = getparam();
  if (err) return 0;
  // This value has no positive counterpart in 32 bits and counts as an overflow, although a double
  // could hold the result.
  if (x == -2147483648.0) { err = ERR_VOF; return 0; }
  return fabs(x);
}

double Basic::nargc() {
  double t = getparam();
  if (err) return 0;
  return frame_arg_count(t != 0);
}

double Basic::narg() {
  int32_t n = to_int32(getparam());
  if (err) return 0;
  if (num_arg_sp == 0 || gosub_sp == 0) { err = ERR_UNDEFARG; return 0; }
  uint32_t count = frame_arg_count(false);
  // The unsigned comparison also catches negative numbers: with two arguments 0 and 1 pass, while
  // -1 becomes 4294967295 and fails.
  if ((uint32_t)n >= count) { E_VALUE(0, (int)count - 1); return 0; }
  return num_arg_stack[gosub_stack[gosub_sp - 1].num_base + (uint32_t)n];
}

double Basic::nasc() {
  BString s;
  if (!getstrparam(s)) return 0;
  if (!s.isValid() || s.length() == 0) {
    err = ERR_VALUE;
    err_expected = gettext("empty string");
    return 0;
  }
  int32_t cp = 0;
  // Decodes the whole first character, so "é" gives 233 and not its first byte.
  utf8codepoint(s.c_str(), &cp);
  return cp;
}

double Basic::natn() { double x = getparam(); return err ? 0 : atan(x); }
double Basic::ncos() { double x = getparam(); return err ? 0 : cos(x); }
double Basic::nexp() { double x = getparam(); return err ? 0 : exp(x); }
// Rounds down and not towards zero: -1.5 gives -2.
double Basic::nint() { double x = getparam(); return err ? 0 : floor(x); }
double Basic::nlog() { double x = getparam(); return err ? 0 : log(x); }
double Basic::nsin() { double x = getparam(); return err ? 0 : sin(x); }
double Basic::nsqr() { double x = getparam(); return err ? 0 : sqrt(x); }
double Basic::ntan() { double x = getparam(); return err ? 0 : tan(x); }

double Basic::nsgn() {
  double x = getparam();
  if (err) return 0;
  return x > 0 ? 1 : x < 0 ? -1 : 0;
}

double Basic::natn2() {
  if (!open_paren(cur_token)) return 0;
  double y, x;
  if (getParam(y, I_COMMA) || getParam(x, I_CLOSEPAR)) return 0;
  return atan2(y, x);
}

double Basic::nblen() {
  BString tmp;
  const BString *s = getstrparam_ref(tmp);
  return s && s->isValid() ? s->length() : 0;
}

double Basic::ninstr() {
  BString s;
  if (!getstrparam_comma(s)) return 0;
  BString f = istrexp();
  if (err || !close_paren(cur_token)) return 0;
  const char *hay = s.c_str() ? s.c_str() : "";
  // The result is a byte offset from 0, not a count of characters: "l" in "héllo" is found at 3.
  // An empty search string is found at 0.
  const char *found = strstr(hay, f.c_str() ? f.c_str() : "");
  return found ? (double)(found - hay) : -1;
}

double Basic::nlen() {
  if (!open_paren(cur_token)) return 0;
  token_t t = *cur_token;
  if (t == TOK_NUMLIST_REF || t == TOK_STRLIST_REF) {
    uint32_t idx = cur_token[1];
    cur_token += 2;
    int32_t count = t == TOK_NUMLIST_REF ? num_lst.var[idx]->count : str_lst.var[idx]->count;
    if (!close_paren(cur_token)) return 0;
    return count;
  }
  // Goes back to the parenthesis, because getstrparam_ref reads it itself. Strings are counted in
  // code points here, in bytes by nblen.
  cur_token--;
  BString tmp;
  const BString *s = getstrparam_ref(tmp);
  return s ? s->codepointCount() : 0;
}

double Basic::nmap() {
  if (!open_paren(cur_token)) return 0;
  int v, l1, h1, l2, h2;
  if (getParam(v, I_COMMA) || getParam(l1, I_COMMA) || getParam(h1, I_COMMA) ||
      getParam(l2, I_COMMA) || getParam(h2, TOK_NONE))
    return 0;
  if (!close_paren(cur_token)) return 0;
  // Both ranges must ascend, which also keeps the divisor below from being zero.
  if (h1 <= l1 || h2 <= l2) { err = ERR_RANGE; return 0; }
  if (v < l1 || v > h1) { E_VALUE(l1, h1); return 0; }
  // Signed 32-bit arithmetic that wraps like the machine's, without the
  // undefined behaviour of overflowing ints.
  int32_t num = (int32_t)((uint32_t)(int32_t)((uint32_t)v - (uint32_t)l1) *
                          (uint32_t)(int32_t)((uint32_t)h2 - (uint32_t)l2));
  int32_t den = (int32_t)((uint32_t)h1 - (uint32_t)l1);
  // For 5 from 0..10 to 0..100, num is 500, den is 10 and q is 50. den wraps to -1 when l1..h1
  // spans all 32-bit values; negating unsigned then avoids the overflow of dividing the smallest
  // int by -1.
  int32_t q = den == -1 ? (int32_t)(0u - (uint32_t)num) : num / den;
  return (int32_t)((uint32_t)l2 + (uint32_t)q);
}

double Basic::nret() {
  int32_t n = to_int32(getparam());
  if (err) return 0;
  if ((uint32_t)n >= MAX_RET) { E_VALUE(0, MAX_RET - 1); return 0; }
  return ret_num[n];
}

// n < 0 reseeds the generator; n >= 2 gives an integer from 0 to n - 1;
// otherwise a fraction in [0, 1).
double Basic::nrnd() {
  int32_t n = to_int32(getparam());
  if (err) return 0;
  // Reseeding falls through to the last line, so a negative n also returns a fraction.
  if (n < 0) srand((unsigned)n);
  else if (n >= 2) return rand() % n;
  // The remainder is at most 2147483646, which keeps the quotient below 1.
  return (rand() % 2147483647) / 2147483647.0;
}

double Basic::nval() {
  BString s;
  if (!getstrparam(s)) return 0;
  // strtod stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
  return s.isValid() ? strtod(s.c_str(), nullptr) : 0;
}
