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

namespace {
// The operations of a compiled expression on a stack of values.  V and K
// forms take their right operand from a variable or a constant instead of
// the stack; C forms are the finite check of the sum level, which sends
// anything not finite back to the levels.
enum : uint8_t {
  X_VAR, X_VARC, X_NUM, X_CHECK, X_END, X_ENDC,
  X_ADD, X_ADDV, X_ADDK, X_SUB, X_SUBV, X_SUBK, X_MUL, X_MULV, X_MULK,
  X_DIV, X_DIVV, X_DIVK, X_MOD, X_MODV, X_MODK, X_CMP, X_CMPV, X_CMPK,
  X_POW, X_NEG, X_SHL, X_SHR, X_AND, X_OR, X_EOR, X_NOT,
  X_FN, X_FNV, X_INT, X_SQR, X_SQRV, X_ABS, X_SGN, X_ARR, X_ARRV1, X_ARRV2, X_LEN, X_COUNT
};

// Whether the code of an operation calls a function.
bool op_calls(uint8_t code) {
  switch (code) {
  case X_POW: case X_FN: case X_FNV: case X_INT: case X_SQR: case X_SQRV: case X_LEN:
    return true;
  default:
    return false;
  }
}

// Comparisons by their operator's place in this list, as aux holds them.
const token_t compare_ops[] = {I_EQ, I_NEQ, I_NEQ2, I_LT, I_LTE, I_GT, I_GTE};

double fn_sin(double x) { return sin(x); }
double fn_cos(double x) { return cos(x); }
double fn_tan(double x) { return tan(x); }
double fn_atn(double x) { return atan(x); }
double fn_exp(double x) { return exp(x); }
double fn_log(double x) { return log(x); }

// Compiles what the levels read from p on, mirroring them call by call so
// that every operation, and every finite check of the sum level, comes in
// their order.  Atoms are variables, numbers, brackets, array elements, LEN
// of a string variable and the built-in functions without side effects;
// anything else fails the compilation.  A comparison's right operand always
// ends in a check, so X_CMPV is never made.
struct ExprCompiler {
  std::vector<expr_op_t> &out;
  const uint32_t *p;
  size_t first;
  int depth = 0, nesting = 0;
  // Whether the value on top is finite whatever the variables hold.
  bool finite = false;

  ExprCompiler(std::vector<expr_op_t> &o, const uint32_t *from) : out(o), p(from), first(o.size()) {}

  void emit(uint8_t code, uint32_t idx = 0, double k = 0, uint8_t aux = 0) {
    expr_op_t op;
    op.code = code;
    op.aux = aux;
    op.idx = idx;
    op.k = k;
    out.push_back(op);
  }
  bool push(uint8_t code, uint32_t idx, double k) {
    if (++depth > EXPR_STACK_DEPTH) return false;
    emit(code, idx, k);
    finite = code == X_NUM;
    return true;
  }
  // A binary operation: its V or K form (code + 1, code + 2) when the
  // right operand is a plain variable or constant, which is then the last
  // operation made.
  void binary(uint8_t code, bool fused, uint8_t aux = 0, bool finite_result = false) {
    depth--;
    expr_op_t &last = out.back();
    if (fused && (last.code == X_VAR || last.code == X_NUM)) {
      last.code = last.code == X_VAR ? code + 1 : code + 2;
      last.aux = aux;
    } else {
      emit(code, 0, 0, aux);
    }
    finite = finite_result;
  }
  void check() {
    if (finite) return;
    if (out.size() > first && out.back().code == X_VAR) out.back().code = X_VARC;
    else emit(X_CHECK);
    finite = true;
  }

  bool levels() {  // iexp_levels
    if (++nesting > 32 || !and_level()) return false;
    while (*p == I_OR || *p == I_EOR) {
      token_t t = *p++;
      if (!and_level()) return false;
      binary(t == I_OR ? X_OR : X_EOR, false, 0, true);
    }
    nesting--;
    return true;
  }
  bool and_level() {
    if (*p == I_NOT) {
      p++;
      if (!rel()) return false;
      emit(X_NOT);
      finite = true;
    } else if (!rel()) {
      return false;
    }
    while (*p == I_AND) {
      p++;
      if (++nesting > 32 || !and_level()) return false;
      nesting--;
      binary(X_AND, false, 0, true);
    }
    return true;
  }
  bool rel() {
    if (!plus()) return false;
    for (;;) {
      int kind = -1;
      for (int i = 0; i < 7; i++)
        if (*p == compare_ops[i]) kind = i;
      if (kind < 0) return true;
      p++;
      if (!plus()) return false;
      binary(X_CMP, true, (uint8_t)kind, true);
    }
  }
  bool plus() {
    if (!mul()) return false;
    while (*p == I_PLUS || *p == I_MINUS) {
      token_t t = *p++;
      if (!mul()) return false;
      binary(t == I_PLUS ? X_ADD : X_SUB, true);
    }
    check();
    return true;
  }
  bool mul() {
    while (*p == I_PLUS) p++;
    if (*p == I_MINUS) {
      p++;
      if (++nesting > 32 || !mul()) return false;
      nesting--;
      emit(X_NEG);
      finite = false;
      return true;
    }
    if (!value()) return false;
    for (;;) {
      token_t t = *p;
      if (t != I_MUL && t != I_DIV && t != I_MOD && t != I_LSHIFT && t != I_RSHIFT) return true;
      p++;
      if (!value()) return false;
      switch (t) {
      case I_MUL: binary(X_MUL, true); break;
      case I_DIV: binary(X_DIV, true); break;
      case I_MOD: binary(X_MOD, true, 0, true); break;
      default: binary(t == I_LSHIFT ? X_SHL : X_SHR, false, 0, true); break;
      }
    }
  }
  bool value() {
    if (!atom()) return false;
    if (*p == I_POW) {
      p++;
      if (++nesting > 32 || !value()) return false;
      nesting--;
      binary(X_POW, false);
    }
    return true;
  }
  // The bracketed operand of getparam, a whole expression.
  bool bracketed() {
    if (*p != I_OPENPAR) return false;
    p++;
    if (!levels() || *p != I_CLOSEPAR) return false;
    p++;
    return true;
  }
  bool function(uint8_t code, double (*fn)(double) = nullptr) {
    p++;
    if (!bracketed()) return false;
    expr_op_t &last = out.back();
    if ((code == X_FN || code == X_SQR) && last.code == X_VARC) {
      last.code = code + 1;
      last.fn = fn;
    } else {
      emit(code);
      if (fn) out.back().fn = fn;
    }
    finite = code == X_INT || code == X_ABS || code == X_SGN;
    return true;
  }
  bool atom() {  // ivalue_atom
    switch (*p) {
    case TOK_NUMVAR:
      p += 2;
      return push(X_VAR, p[-1], 0);
    case TOK_NUMBER: {
      double d = get_number(p + 1);
      p += 3;
      return std::isfinite(d) && push(X_NUM, 0, d);
    }
    case TOK_HEXNUM:
      p += 2;
      return push(X_NUM, 0, (double)p[-1]);
    case I_OPENPAR:
      return bracketed();
    case TOK_NUMARRAY: {  // get_array_dims and BasicArray::var
      uint32_t array = p[1];
      p += 2;
      int n = 0;
      for (;;) {
        if (!levels()) return false;
        n++;
        if (*p == I_CLOSEPAR) break;
        if (n == 4 || *p != I_COMMA) return false;
        p++;
      }
      p++;
      depth -= n - 1;
      size_t size = out.size();
      if (n <= 2 && size >= first + n && out[size - 1].code == X_VARC &&
          out[size - n].code == X_VARC) {
        // Each index is the one variable it reads.
        expr_op_t &op = out[size - n];
        op.var[0] = op.idx;
        if (n == 2) op.var[1] = out[size - 1].idx;
        op.code = n == 1 ? X_ARRV1 : X_ARRV2;
        op.idx = array;
        out.resize(size - n + 1);
      } else {
        emit(X_ARR, array, 0, (uint8_t)n);
      }
      finite = false;
      return true;
    }
    case I_SIN: return function(X_FN, fn_sin);
    case I_COS: return function(X_FN, fn_cos);
    case I_TAN: return function(X_FN, fn_tan);
    case I_ATN: return function(X_FN, fn_atn);
    case I_EXP: return function(X_FN, fn_exp);
    case I_LOG: return function(X_FN, fn_log);
    case I_SQR: return function(X_SQR);
    case I_INT: return function(X_INT);
    case I_ABS: return function(X_ABS);
    case I_SGN: return function(X_SGN);
    case I_LEN:  // of a plain string variable, as nlen and getstrparam_ref read it
      if (p[1] != I_OPENPAR || p[2] != TOK_STRVAR || p[4] != I_CLOSEPAR) return false;
      p += 5;
      if (!push(X_LEN, p[-2], 0)) return false;
      finite = true;
      return true;
    default:
      return false;
    }
  }
};
}  // namespace

// Compiles the expression at offset into the store for its site, or marks
// it as one the levels evaluate.
void Basic::compile_expression(expr_site_t &site, uint32_t offset) {
  if (expr_code_generation != program_generation || expr_code.size() > (1u << 20)) {
    // Stale code, or a table thrashed by sites that share entries.
    expr_code.clear();
    for (expr_site_t &s : expr_sites) s = {0, NO_CODE, false};
    expr_code_generation = program_generation;
  }
  site = {(uint64_t)program_generation << 32 | (offset + 1), NO_CODE, false};
  size_t first = expr_code.size();
  ExprCompiler c(expr_code, program + offset);
  if (!c.levels()) {
    expr_code.resize(first);
    return;
  }
  expr_op_t &last = expr_code.back();
  if (last.code == X_CHECK) last.code = X_ENDC;
  else c.emit(X_END);
  expr_code.back().idx = (uint32_t)(c.p - program);
  site.code = (uint32_t)first;
  for (size_t i = first; i < expr_code.size(); i++)
    if (op_calls(expr_code[i].code)) site.calls = true;
}

// The value of a compiled expression, cur_token moved behind it.  Where a
// value is not finite or an error is due, iexp_uncompiled evaluates the
// expression again, cur_token unmoved, and raises the error where the
// levels do.  s is the top of expr_stack.  The
// form without calls needs no registers saved; at the first operation
// that calls a function it goes on in the form with calls.
template <bool calls> double Basic::run_compiled(const expr_op_t *op, double *s) {
  // Threaded: each operation jumps straight to the next one's code, in the
  // order of the operation codes.
  static const void *const code[] = {
    &&var, &&varc, &&num, &&check, &&end, &&endc,
    &&add, &&addv, &&addk, &&sub, &&subv, &&subk, &&mul, &&mulv, &&mulk,
    &&div, &&divv, &&divk, &&mod, &&modv, &&modk, &&cmp, &&cmpv, &&cmpk,
    &&pow, &&neg, &&shl, &&shr, &&and_, &&or_, &&eor, &&not_,
    &&fn, &&fnv, &&int_, &&sqr, &&sqrv, &&abs_, &&sgn, &&arr, &&arrv1, &&arrv2, &&len,
  };
  static_assert(sizeof code / sizeof *code == X_COUNT, "one label per operation");
  double x;
  int64_t b;
  uint64_t a, n;
#define NEXT goto *code[(++op)->code]
  goto *code[op->code];
var:  *++s = nvar.var[op->idx]; NEXT;
varc:
  x = nvar.var[op->idx];
  if (!std::isfinite(x)) return iexp_uncompiled();
  *++s = x;
  NEXT;
num: *++s = op->k; NEXT;
check:
  if (!std::isfinite(*s)) return iexp_uncompiled();
  NEXT;
endc:
  if (!std::isfinite(*s)) return iexp_uncompiled();
  // fall through
end:
  cur_token = program + op->idx;
  return *s;
add: s--; *s = *s + s[1]; NEXT;
addv: *s = *s + nvar.var[op->idx]; NEXT;
addk: *s = *s + op->k; NEXT;
sub: s--; *s = *s - s[1]; NEXT;
subv: *s = *s - nvar.var[op->idx]; NEXT;
subk: *s = *s - op->k; NEXT;
mul: s--; *s = *s * s[1]; NEXT;
mulv: *s = *s * nvar.var[op->idx]; NEXT;
mulk: *s = *s * op->k; NEXT;
div: s--; *s = *s / s[1]; NEXT;
divv: *s = *s / nvar.var[op->idx]; NEXT;
divk: *s = *s / op->k; NEXT;
mod:
  x = *s--;
  goto modulo;
modv:
  x = nvar.var[op->idx];
  goto modulo;
modk:
  x = op->k;
modulo:
  b = to_int64(x);
  if (b == 0) return iexp_uncompiled();
  *s = remainder_of(to_int64(*s), b);
  NEXT;
cmp: x = *s--; goto compare;
cmpv: x = nvar.var[op->idx]; goto compare;
cmpk: x = op->k;
compare:
  *s = compared(compare_ops[op->aux], *s, x);
  NEXT;
pow:
  if (!calls) goto escape;
  s--;
  *s = ::pow(*s, s[1]);
  NEXT;
neg: *s = 0 - *s; NEXT;
shl:
  s--;
  a = to_uint64(*s);
  n = to_uint64(s[1]) & 63;
  *s = (double)(a << n);
  NEXT;
shr:
  s--;
  a = to_uint64(*s);
  n = to_uint64(s[1]) & 63;
  *s = (double)(a >> n);
  NEXT;
and_: s--; *s = (double)(to_int64(*s) & to_int64(s[1])); NEXT;
or_: s--; *s = (double)(to_int64(*s) | to_int64(s[1])); NEXT;
eor: s--; *s = (double)(to_int64(*s) ^ to_int64(s[1])); NEXT;
not_: *s = (double)~to_int64(*s); NEXT;
fn:
  if (!calls) goto escape;
  *s = op->fn(*s); NEXT;
fnv:
  if (!calls) goto escape;
  x = nvar.var[op->idx];
  if (!std::isfinite(x)) return iexp_uncompiled();
  *++s = op->fn(x);
  NEXT;
int_:
  if (!calls) goto escape;
  *s = floor(*s); NEXT;
sqr:
  if (!calls) goto escape;
  *s = sqrt(*s); NEXT;
sqrv:
  if (!calls) goto escape;
  x = nvar.var[op->idx];
  if (!std::isfinite(x)) return iexp_uncompiled();
  *++s = sqrt(x);
  NEXT;
abs_:
  if (*s == -2147483648.0) return iexp_uncompiled();
  *s = fabs(*s);
  NEXT;
sgn: *s = *s > 0 ? 1 : *s < 0 ? -1 : 0; NEXT;
arr: {
  // The element of aux indexes on the stack, as BasicArray::var finds it.
  const NumArray<double> *array = num_arr.var[op->idx];
  int dims = op->aux;
  if (!array->sizes || dims != array->dims) return iexp_uncompiled();
  s -= dims - 1;
  int64_t pos = 0, mul = 1;
  for (int k = 0; k < dims; k++) {
    int i;
    if (!index_in(s[k], array->sizes[k], i)) return iexp_uncompiled();
    pos += i * mul;
    mul *= array->sizes[k];
  }
  *s = array->data[pos];
  NEXT;
}
arrv1: {
  // One or two plain variables as the indexes, as get_array_dims reads them.
  const NumArray<double> *array = num_arr.var[op->idx];
  int i;
  if (!array->sizes || array->dims != 1 || !index_in(nvar.var[op->var[0]], array->sizes[0], i))
    return iexp_uncompiled();
  *++s = array->data[i];
  NEXT;
}
arrv2: {
  const NumArray<double> *array = num_arr.var[op->idx];
  int i, j;
  if (!array->sizes || array->dims != 2 || !index_in(nvar.var[op->var[0]], array->sizes[0], i) ||
      !index_in(nvar.var[op->var[1]], array->sizes[1], j))
    return iexp_uncompiled();
  *++s = array->data[i + (int64_t)j * array->sizes[0]];
  NEXT;
}
len:
  if (!calls) goto escape;
  *++s = (double)svar.var[op->idx]->codepointCount();
  NEXT;
escape:
  return run_compiled<true>(op, s);
#undef NEXT
}

// The expression at cur_token evaluated by the compiled form where there is
// one, which is made on its first use; the others, and the values that
// the compiled form leaves to the levels, go to iexp_uncompiled.  Every
// path ends in a tail call, so that this needs no frame.
double Basic::iexp() {
  double value;
  if (simple_atom(value, ops.any)) return value;
  uint32_t offset;
  if (!store_offset(cur_token, offset)) return iexp_uncompiled();
  const expr_site_t &site = expr_sites[offset % EXPR_SITES];
  if (site.key != ((uint64_t)program_generation << 32 | (offset + 1))) return iexp_first(offset);
  if (site.code == NO_CODE) return iexp_uncompiled();
  const expr_op_t *op = &expr_code[site.code];
  return site.calls ? run_compiled<true>(op, expr_stack - 1) : run_compiled<false>(op, expr_stack - 1);
}

// The first evaluation at a site whose entry is free or stale.
double Basic::iexp_first(uint32_t offset) {
  expr_site_t &site = expr_sites[offset % EXPR_SITES];
  // A site that holds the entry keeps it until the program changes.
  if (site.key && site.key >> 32 == program_generation) return iexp_uncompiled();
  compile_expression(site, offset);
  return iexp();
}

// The short forms apart from the levels, whose frame is large.
double Basic::iexp_uncompiled() {
  double value;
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
