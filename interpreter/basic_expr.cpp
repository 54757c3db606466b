// Atoms, string expressions and the operand helpers of the evaluator.
#include <climits>
#include <cmath>
#include <cstring>
#include "basic.h"

bool Basic::is_strexp() {
  token_t t = *cur_token;
  if (t < strfuntbl.size() && strfuntbl[t]) return true;
  switch (t) {
  case I_STRSTR: case TOK_STRING: case TOK_STRARRAY: case TOK_STRLIST:
  case I_ERRORSTR: case I_INPUTSTR:
    return true;
  case TOK_STRVAR: case TOK_LOCAL_STRVAR:
    return cur_token[2] != I_LBRACKET;
  default:
    return false;
  }
}

int Basic::get_array_dims(int *idx) {
  int n = 0;
  for (;;) {
    // A plain variable as the index, read as getParam reads it; a stored
    // infinity or NaN takes the full path and its check.
    double v;
    if (*cur_token == TOK_NUMVAR && (cur_token[2] == I_COMMA || cur_token[2] == I_CLOSEPAR) &&
        std::isfinite(v = nvar.var[cur_token[1]])) {
      idx[n] = to_int32(v);
      cur_token += 2;
    } else if (getParam(idx[n], TOK_NONE)) {
      return -1;
    }
    n++;
    if (*cur_token == I_CLOSEPAR) { cur_token++; return n; }
    if (n == 4) {
      E_SYNTAX(I_CLOSEPAR);
      return -1;
    }
    if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return -1; }
    cur_token++;
  }
}

// The element of a list token whose index word cur_token points at, its
// index stored in *index when given.
double *Basic::numlist_elem(int *index) {
  BasicList<double> *l = num_lst.var[*cur_token++];
  int idx[4];
  int n = get_array_dims(idx);
  if (n < 0) return nullptr;
  if (n != 1) { err = ERR_SYNTAX; err_expected = gettext("invalid list index"); return nullptr; }
  if (index) *index = idx[0];
  double *p = l->at(idx[0]);
  if (!p) err = ERR_SOR;
  return p;
}

BString *Basic::strlist_elem(int *index) {
  BasicList<BString> *l = str_lst.var[*cur_token++];
  int idx[4];
  int n = get_array_dims(idx);
  if (n < 0) return nullptr;
  if (n != 1) { err = ERR_SYNTAX; err_expected = gettext("invalid list index"); return nullptr; }
  if (index) *index = idx[0];
  BString *p = l->at(idx[0]);
  if (!p) err = ERR_SOR;
  return p;
}

double Basic::ivalue_atom() {
  token_t t = *cur_token;
  // The commonest atoms first (arrays only here); none of them is a
  // function or a string.
  if (t == TOK_NUMVAR) {
    cur_token += 2;
    return nvar.var[cur_token[-1]];
  }
  if (t == TOK_NUMBER) {
    cur_token += 3;
    return get_number(cur_token - 2);
  }
  if (t == TOK_NUMARRAY) {
    cur_token++;
    NumArray<double> *a = num_arr.var[*cur_token++];
    int idx[4], n;
    const double *e = element_target(a, idx, n);
    return e ? *e : 0;
  }
  if (t < numfuntbl.size() && numfuntbl[t]) {
    cur_token++;
    return (this->*numfuntbl[t])();
  }
  return ivalue_other(t);
}

// The rarer atoms, apart so that the short paths above need no frame.
double Basic::ivalue_other(token_t t) {
  if (is_strexp()) return irel_string();
  switch (t) {
  case I_OPENPAR:
    return getparam();
  case I_CMD:
    cur_token++;
    return ncmd();
  case I_SYS:
    cur_token++;
    return nsys();
  case I_PLAY:
    cur_token++;
    return nplay();
  case I_CHAR:
    cur_token++;
    return ncharfun();
  case I_VREG:
    cur_token++;
    return nvreg();
  case I_FN:
    cur_token++;
    return nfn();
  case TOK_HEXNUM:
    cur_token += 2;
    return (double)cur_token[-1];
  case TOK_NUMBER:
    cur_token += 3;
    return get_number(cur_token - 2);
  case TOK_LOCAL_NUMVAR: {
    cur_token++;
    double *p = get_lvar(*cur_token++);
    return err ? 0 : *p;
  }
  case TOK_NUMVAR:
    cur_token += 2;
    return nvar.var[cur_token[-1]];
  case TOK_NUMLIST: {
    cur_token++;
    double *p = numlist_elem();
    return p ? *p : 0;
  }
  case TOK_STRVAR: {
    cur_token++;
    BString &s = *svar.var[*cur_token++];
    return nsvar_a(s);
  }
  case TOK_LOCAL_STRVAR: {
    cur_token++;
    BString *s = get_lsvar(*cur_token++);
    if (err) return 0;
    return nsvar_a(*s);
  }
  case TOK_NATIVE_CALL:
    cur_token++;
    return nnfc();
  default:
    err = ERR_SYNTAX;
    err_expected = gettext("expected numeric expression");
    return 0;
  }
}

// A string comparison or a byte of a string expression, as a number.
double Basic::irel_string() {
  BString lhs = istrexp();
  if (err) return -1;
  token_t t = *cur_token++;
  switch (t) {
  case I_EQ: case I_NEQ: case I_NEQ2: {
    BString rhs = istrexp();
    if (err) return -1;
    bool eq = lhs.equals(rhs);
    return (t == I_EQ) == eq ? -1 : 0;
  }
  case I_LT: case I_GT: {
    BString rhs = istrexp();
    if (err) return -1;
    return (t == I_LT ? lhs < rhs : lhs > rhs) ? -1 : 0;
  }
  case I_LBRACKET: {
    int32_t i = to_int32(iexp());
    if (err) return -1;
    if (*cur_token != I_RBRACKET) { E_SYNTAX(I_RBRACKET); return -1; }
    cur_token++;
    if (i < 0 || (uint32_t)i >= lhs.length()) return 0;
    return (double)(signed char)lhs[(unsigned)i];
  }
  default:
    cur_token--;
    err = ERR_TYPE;
    return -1;
  }
}

double Basic::nsvar_a(BString &s) {
  if (*cur_token != I_LBRACKET) { E_SYNTAX(I_LBRACKET); return 0; }
  cur_token++;
  int i;
  if (getParam(i, 0, (int)s.length(), I_RBRACKET)) return 0;
  return (double)(unsigned char)s[(unsigned)i];
}

// One named result that every path returns, so that the compiler builds it
// in the caller's place instead of moving it out: an error gives the empty
// string.  The commonest expression, one term, needs no more.
BString Basic::istrexp() {
  BString value = istrvalue();
  if (err || *cur_token == I_PLUS) istrexp_sum(value);
  return value;
}

// The further terms of a string sum appended to its first, value; on an
// error (also one in the first term) value is made empty.
void Basic::istrexp_sum(BString &value) {
  if (err) { value.copy("", 0); return; }
  while (*cur_token == I_PLUS) {
    cur_token++;
    BString tmp = istrvalue();
    if (!err && !value.concat(tmp)) err = ERR_OOM;
    if (err) { value.copy("", 0); return; }
  }
}

BString Basic::istrvalue() {
  token_t t = *cur_token;
  if (t < strfuntbl.size() && strfuntbl[t]) {
    cur_token++;
    BString value = (this->*strfuntbl[t])();
    if (err) value.copy("", 0);
    return value;
  }
  return istrvalue_other(t);
}

BString Basic::istrvalue_other(token_t t) {
  BString value;
  {
    switch (t) {
    case TOK_LOCAL_STRVAR: {
      cur_token++;
      BString *p = get_lsvar(*cur_token++);
      if (!err) value = *p;
      break;
    }
    case TOK_STRING: {
      uint32_t n = cur_token[1];
      const uint32_t *p = cur_token + 2;
      cur_token += 2 + n;
      if (!get_literal_text(value, p, n)) err = ERR_OOM;
      break;
    }
    case TOK_STRARRAY: {
      cur_token++;
      StringArray<BString> *a = str_arr.var[*cur_token++];
      int idx[4], n;
      if (const BString *e = element_target(a, idx, n)) value = *e;
      break;
    }
    case TOK_STRLIST: {
      cur_token++;
      BString *e = strlist_elem();
      if (e) value = *e;
      break;
    }
    case TOK_STRVAR:
      cur_token++;
      value = *svar.var[*cur_token++];
      break;
    case TOK_NATIVE_CALL:
      cur_token++;
      value = snfc();
      break;
    default: {
      // Find out whether a number stands here, for the right message.
      err = 0;
      iexp();
      if (err) {
        err = ERR_SYNTAX;
        err_expected = gettext("expected string expression");
      } else {
        err = ERR_TYPE;
      }
      break;
    }
    }
  }
  if (err) value.copy("", 0);
  return value;
}

double Basic::getparam() {
  // A plain variable in the brackets, as SIN(I): what iexp and the checks
  // below make of it, without the call.  A stored infinity or NaN takes the
  // full path and its check.
  if (cur_token[0] == I_OPENPAR && cur_token[1] == TOK_NUMVAR && cur_token[3] == I_CLOSEPAR && !err) {
    double v = nvar.var[cur_token[2]];
    if (std::isfinite(v) || ignore_math_errors) {
      cur_token += 4;
      return v;
    }
  }
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  if (err) return 0;
  double v = iexp();
  if (err) return 0;
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  return v;
}

// Consumes the separator after an operand.
static inline uint8_t check_sep(uint32_t *&cur, token_t sep) {
  if (sep == TOK_NONE) return 0;
  if (*cur++ != sep) E_SYNTAX(sep);
  return err;
}

uint8_t Basic::getParam(int &prm, token_t next_token) {
  prm = to_int32(iexp());
  if (err) return err;
  return check_sep(cur_token, next_token);
}

uint8_t Basic::getParam(int &prm, int v_min, int v_max, token_t next_token) {
  prm = to_int32(iexp());
  if (!err && (prm < v_min || prm > v_max)) { E_VALUE(v_min, v_max); return err; }
  if (next_token != TOK_NONE) {
    if (*cur_token++ != next_token) E_SYNTAX(next_token);
  }
  return err;
}

uint8_t Basic::getParam(uint32_t &prm, token_t next_token) {
  prm = (uint32_t)to_int64(iexp());
  if (err) return err;
  return check_sep(cur_token, next_token);
}

uint8_t Basic::getParam(uint32_t &prm, uint32_t v_min, uint32_t v_max, token_t next_token) {
  prm = (uint32_t)to_int64(iexp());
  if (!err && (prm < v_min || prm > v_max)) { E_VALUE((int)v_min, (int)v_max); return err; }
  if (next_token != TOK_NONE) {
    if (*cur_token++ != next_token) E_SYNTAX(next_token);
  }
  return err;
}

uint8_t Basic::getParam(double &prm, token_t next_token) {
  prm = iexp();
  if (err) return err;
  if (next_token == TOK_NONE) return 0;
  if (*cur_token++ != next_token) {
    if (next_token == I_OPENPAR || next_token == I_CLOSEPAR) err = ERR_PAREN;
    else E_SYNTAX(next_token);
  }
  return err;
}

uint8_t Basic::getParam(double &prm, double v_min, double v_max, token_t next_token) {
  prm = iexp();
  if (!err && (prm < v_min || prm > v_max)) {
    E_VALUE(to_int32(v_min), to_int32(v_max));
    return err;
  }
  if (next_token != TOK_NONE) {
    if (*cur_token++ != next_token) E_SYNTAX(next_token);
  }
  return err;
}
