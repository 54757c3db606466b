// The numeric levels of the expression evaluator.
#include <cmath>
#include "basic.h"

double Basic::iexp() {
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
    if (t == I_PLUS) { cur_token++; value += imul(); }
    else if (t == I_MINUS) { cur_token++; value -= imul(); }
    else break;
    if (err) return -1;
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
    bool r;
    switch (t) {
    case I_EQ: r = value == tmp; break;
    case I_NEQ: case I_NEQ2: r = value != tmp; break;
    case I_LT: r = value < tmp; break;
    case I_LTE: r = value <= tmp; break;
    case I_GT: r = value > tmp; break;
    default: r = value >= tmp; break;
    }
    value = r ? -1 : 0;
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
      // A zero divisor has no remainder; INT64_MIN by -1 overflows the
      // division but its remainder is 0.
      if (b == 0) { err = ERR_DIVBY0; return -1; }
      value = b == -1 ? 0.0 : (double)(a % b);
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
