// The numeric levels of the expression evaluator.
#include <cmath>
#include "basic.h"

namespace {
// Tokens that continue an expression after an atom, by level: a value
// followed by none of them is the whole expression.
struct OperatorTable {
  bool any[TOK_HASH_LINE + 1] = {};
  bool mul[TOK_HASH_LINE + 1] = {};
  bool compare[TOK_HASH_LINE + 1] = {};
  // The built-in numeric functions: each reads exactly its bracketed
  // arguments and runs no BASIC code.
  bool builtin[TOK_HASH_LINE + 1] = {};
  OperatorTable() {
    for (token_t t : {I_OR, I_EOR, I_AND, I_PLUS, I_MINUS, I_EQ, I_NEQ, I_NEQ2, I_LT, I_LTE,
                      I_GT, I_GTE, I_MUL, I_DIV, I_MOD, I_LSHIFT, I_RSHIFT, I_POW, I_LBRACKET})
      any[t] = true;
    for (token_t t : {I_MUL, I_DIV, I_MOD, I_LSHIFT, I_RSHIFT, I_POW, I_LBRACKET}) mul[t] = true;
    for (token_t t : {I_EQ, I_NEQ, I_NEQ2, I_LT, I_LTE, I_GT, I_GTE}) compare[t] = true;
#define NUMFUN(tok, name) builtin[tok] = true;
#define STRFUN(tok, name)
#include "builtins.def"
#undef NUMFUN
#undef STRFUN
  }
} ops;

inline bool continues(const bool *table, token_t t) { return t <= TOK_HASH_LINE && table[t]; }

// The remainder of MOD for a divisor other than 0: INT64_MIN by -1
// overflows the division but its remainder is 0.
inline double remainder_of(int64_t a, int64_t b) { return b == -1 ? 0.0 : (double)(a % b); }

// The value of a comparison: -1 true, 0 false.
inline double compared(token_t op, double a, double b) {
  bool r;
  switch (op) {
  case I_EQ: r = a == b; break;
  case I_NEQ: case I_NEQ2: r = a != b; break;
  case I_LT: r = a < b; break;
  case I_LTE: r = a <= b; break;
  case I_GT: r = a > b; break;
  default: r = a >= b; break;
  }
  return r ? -1 : 0;
}
}  // namespace

// A variable or number that no operator follows needs none of the levels.
// Returns true with the value when that is so.
inline bool Basic::simple_atom(double &v, const bool *table) {
  token_t t = *cur_token;
  if (t == TOK_NUMVAR) {
    if (continues(table, cur_token[2])) return false;
    v = nvar.var[cur_token[1]];
    // A stored infinity or NaN takes the full path and its check.
    if (!std::isfinite(v) && !ignore_math_errors) return false;
    cur_token += 2;
    return true;
  }
  if (t == TOK_NUMBER) {
    if (continues(table, cur_token[3])) return false;
    v = get_number(cur_token + 1);
    if (!std::isfinite(v) && !ignore_math_errors) return false;
    cur_token += 3;
    return true;
  }
  return false;
}

// A plain variable or number at p: its value, p moved behind it.
inline bool Basic::plain_operand(const uint32_t *&p, double &v) const {
  if (*p == TOK_NUMVAR) { v = nvar.var[p[1]]; p += 2; return true; }
  if (*p == TOK_NUMBER) { v = get_number(p + 1); p += 3; return true; }
  return false;
}

// The commonest short expressions in one pass: a chain of plain operands
// joined by + and -, or two joined by *, /, MOD or a comparison, with no
// operator behind.  Left to right in the order of the levels, so the value
// is the one they compute; anything not finite (an error to raise, or a
// value the levels treat otherwise) is left to them.  True with the value
// when the expression had that form.
inline bool Basic::plain_expression(double &v) {
  const uint32_t *p = cur_token;
  double a, b;
  if (!plain_operand(p, a) || !std::isfinite(a)) return false;
  token_t op = *p;
  switch (op) {
  case I_PLUS: case I_MINUS:
    do {
      p++;
      if (!plain_operand(p, b) || !std::isfinite(b)) return false;
      a = op == I_PLUS ? a + b : a - b;
      op = *p;
    } while (op == I_PLUS || op == I_MINUS);
    break;
  case I_MUL: case I_DIV: case I_MOD: case I_EQ: case I_NEQ: case I_NEQ2:
  case I_LT: case I_LTE: case I_GT: case I_GTE:
    p++;
    if (!plain_operand(p, b) || !std::isfinite(b)) return false;
    switch (op) {
    case I_MUL: a *= b; break;
    case I_DIV: a /= b; break;
    case I_MOD: {
      int64_t x = to_int64(a), y = to_int64(b);
      if (y == 0) return false;  // the levels raise the error
      a = remainder_of(x, y);
      break;
    }
    default: a = compared(op, a, b); break;
    }
    break;
  default:
    return false;
  }
  if (continues(ops.any, *p) || !std::isfinite(a)) return false;
  v = a;
  cur_token = const_cast<uint32_t *>(p);
  return true;
}

// A comparison of two values as the comparison level makes it, with the
// checks of the sum level on each side (the error raised, v -1).
static inline void compare_values(token_t op, double a, double b, bool ignore, double &v) {
  if (!ignore) {
    for (double x : {a, b}) {
      if (!std::isfinite(x)) {
        err = std::isnan(x) ? ERR_FP : ERR_DIVBY0;
        v = -1;
        return;
      }
    }
  }
  v = compared(op, a, b);
}

// A built-in numeric function compared with a plain operand, as the
// conditions of IF and WHILE often are: the brackets are stepped over
// first, and the function is called only when the rest has that form.
inline bool Basic::call_comparison(double &v) {
  const uint32_t *p = cur_token;
  token_t f = *p;
  if (f > TOK_HASH_LINE || !ops.builtin[f] || p[1] != I_OPENPAR) return false;
  const uint32_t *q = p + 2;
  // A plain variable, the commonest argument, closes at once; elsewhere the
  // sizes of the commonest tokens are known here and the rest ask
  // token_size.
  if ((*q == TOK_NUMVAR || *q == TOK_STRVAR) && q[2] == I_CLOSEPAR) {
    q += 3;
  } else {
    for (int depth = 1;;) {
      int size;
      switch (*q) {
      case I_OPENPAR: depth++; size = 1; break;
      case I_CLOSEPAR: depth--; size = 1; break;
      case TOK_NUMVAR: case TOK_STRVAR: size = 2; break;
      case TOK_NUMBER: size = 3; break;
      // An array or list element holds its opening bracket in its token.
      case TOK_NUMARRAY: case TOK_STRARRAY: case TOK_NUMLIST: case TOK_STRLIST:
        depth++;
        size = 2;
        break;
      default:
        size = token_size(q);
        if (size <= 0) return false;
        break;
      }
      q += size;
      if (depth == 0) break;
    }
  }
  token_t op = *q;
  if (op > TOK_HASH_LINE || !ops.compare[op]) return false;
  const uint32_t *r = q + 1;
  if (*r == TOK_NUMVAR) r += 2;
  else if (*r == TOK_NUMBER) r += 3;
  else return false;
  if (continues(ops.any, *r)) return false;
  cur_token = const_cast<uint32_t *>(p + 1);
  double a = (this->*numfuntbl[f])();
  if (err) { v = -1; return true; }
  if (cur_token != q) {  // not met: every built-in reads just its brackets
    err = ERR_SYNTAX;
    v = -1;
    return true;
  }
  const uint32_t *operand = q + 1;
  double b = 0;
  plain_operand(operand, b);
  cur_token = const_cast<uint32_t *>(operand);
  compare_values(op, a, b, ignore_math_errors, v);
  return true;
}

// The short forms apart from the levels, whose frame is large.
double Basic::iexp() {
  double value;
  if (simple_atom(value, ops.any)) return value;
  if (plain_expression(value)) return value;
  if (call_comparison(value)) return value;
  return iexp_levels();
}

__attribute__((flatten, noinline)) double Basic::iexp_levels() {
  double value = iand();
  if (err) return -1;
  for (;;) {
    token_t t = *cur_token;
    if (t != I_OR && t != I_EOR) return value;
    cur_token++;
    double tmp = iand();
    if (err) return -1;
    int64_t a = to_int64(value), b = to_int64(tmp);
    value = (double)(t == I_OR ? (a | b) : (a ^ b));
  }
}

// NOT takes the operand at the comparison level and then lets an AND chain
// go on, so NOT a AND b is (NOT a) AND b.
double Basic::iand() {
  double value;
  if (*cur_token == I_NOT) {
    cur_token++;
    double v = irel();
    if (err) return -1;
    value = (double)~to_int64(v);
  } else {
    value = irel();
    if (err) return -1;
  }
  while (*cur_token == I_AND) {
    cur_token++;
    double tmp = iand();
    if (err) return -1;
    value = (double)(to_int64(value) & to_int64(tmp));
  }
  return value;
}

double Basic::iplus() {
  double value = imul();
  if (err) return -1;
  for (;;) {
    token_t t = *cur_token;
    if (t != I_PLUS && t != I_MINUS) break;
    cur_token++;
    double rhs;
    if (!simple_atom(rhs, ops.mul)) {
      rhs = imul();
      if (err) return -1;
    }
    value = t == I_PLUS ? value + rhs : value - rhs;
  }
  if (!ignore_math_errors && !std::isfinite(value)) {
    err = std::isnan(value) ? ERR_FP : ERR_DIVBY0;
    return -1;
  }
  return value;
}

double Basic::irel() {
  double value = iplus();
  if (err) return -1;
  for (;;) {
    token_t t = *cur_token;
    switch (t) {
    case I_EQ: case I_NEQ: case I_NEQ2: case I_LT: case I_LTE: case I_GT: case I_GTE:
      break;
    default:
      return value;
    }
    cur_token++;
    double tmp = iplus();
    if (err) return -1;
    value = compared(t, value, tmp);
  }
}

double Basic::imul() {
  while (*cur_token == I_PLUS) cur_token++;
  if (*cur_token == I_MINUS) {
    cur_token++;
    double v = imul();
    if (err) return -1;
    return 0 - v;
  }
  double value = ivalue();
  if (err) return -1;
  for (;;) {
    token_t t = *cur_token;
    double tmp;
    switch (t) {
    case I_MUL:
      cur_token++;
      value *= ivalue();
      if (err) return -1;
      break;
    case I_DIV:
      cur_token++;
      tmp = ivalue();
      if (err) return -1;
      value /= tmp;
      break;
    case I_MOD: {
      cur_token++;
      tmp = ivalue();
      if (err) return -1;
      int64_t a = to_int64(value), b = to_int64(tmp);
      // A zero divisor has no remainder.
      if (b == 0) { err = ERR_DIVBY0; return -1; }
      value = remainder_of(a, b);
      break;
    }
    case I_LSHIFT:
    case I_RSHIFT: {
      cur_token++;
      tmp = ivalue();
      if (err) return -1;
      uint64_t a = to_uint64(value), n = to_uint64(tmp) & 63;
      value = (double)(t == I_LSHIFT ? (a << n) : (a >> n));
      break;
    }
    default:
      return value;
    }
  }
}

double Basic::ivalue() {
  double value = ivalue_atom();
  if (err) return -1;
  if (*cur_token == I_POW) {
    cur_token++;
    double e = ivalue();  // right to left: 2^3^2 is 2^9
    if (err) return -1;
    value = pow(value, e);
  }
  return value;
}
