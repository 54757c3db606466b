// Assignments, DIM, and the list statements and functions.
#include <climits>
#include <cstring>
#include "basic.h"

// Carries out assignments, DIM and the list operations by moving cur_token through the tokenised
// statement. An assignment handler starts on the index word behind a variable token, finds its
// target in the matching store, evaluates the right side and stores the result once err is clear.
// Evaluation can run an FN that changes arrays and lists, so the element handlers compare fn_calls
// before and after it and look their element up again when it differs. ilet takes the variable
// token itself and then hands over to the same handlers. Errors travel in the global err, and a
// handler returns as soon as it sees one.
void Basic::ivar() {
  uint32_t idx = *cur_token++;
  // A bare name is reported as unknown, with its text for the message. ilet turns this into
  // ERR_VWOEQ, since after LET the name can only be a variable.
  if (*cur_token != I_EQ) {
    err = ERR_UNK;
    err_expected = nvar_names.name(idx);
    return;
  }
  cur_token++;
  double v = iexp();
  if (err) return;
  nvar.var[idx] = v;
}

void Basic::ilvar() {
  uint32_t idx = *cur_token++;
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
  cur_token++;
  double v = iexp();
  if (err) return;
  // The slot is looked up after the evaluation, so no pointer into the argument stack is held
  // while an FN runs.
  double *p = get_lvar(idx);
  if (err) return;
  *p = v;
}

// name$[i] = n with the string of length len: reads i (0 to len) and n.
// The caller stores the byte into its target, fetched afresh when an FN
// ran meanwhile; an index equal to the length changes nothing.  False on an
// error.
bool Basic::byte_assignment(unsigned len, int &i, char &c) {
  if (getParam(i, 0, (int)len, I_RBRACKET)) return false;
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return false; }
  cur_token++;
  double v = iexp();
  if (err) return false;
  // Only the low eight bits are kept: 321 stores 65, and -1 stores the byte 255.
  c = (char)to_int64(v);
  return true;
}

// The bound is tested against the present length, as an FN in the value may have changed the
// string since the index was read. In "abc" the index 3 passes byte_assignment but writes nothing
// here.
static void store_byte(BString &s, int i, char c) {
  if ((unsigned)i < s.length()) s.setCharAt((unsigned)i, c);
}

void Basic::set_svar(bool local) {
  uint32_t idx = *cur_token++;
  BString *target;
  if (local) {
    target = get_lsvar(idx);
    if (err) return;
  } else {
    target = svar.var[idx];
  }
  // A variable's string stays where it is while an FN runs (a local one on
  // the argument stack below the call's frame), unless the variables go,
  // which stops the statement.
  if (*cur_token == I_LBRACKET) {
    cur_token++;
    int i;
    char c;
    if (byte_assignment(target->length(), i, c)) store_byte(*target, i, c);
    return;
  }
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
  cur_token++;
  if (*cur_token == I_LBRACKET) {
    // A byte list: name$ = [72, 105].
    cur_token++;
    // The bytes are gathered in a temporary, so an error halfway through the list leaves the
    // variable as it was.
    BString value;
    for (;;) {
      uint32_t b;
      if (getParam(b, 0, 255, TOK_NONE)) return;
      if (!value.concat((char)b)) { err = ERR_OOM; return; }
      if (*cur_token == I_COMMA) { cur_token++; continue; }
      if (*cur_token == I_RBRACKET) { cur_token++; break; }
      err = ERR_SYNTAX;
      err_expected = ", or ] expected";
      return;
    }
    *target = value;
    return;
  }
  // True means the statement is finished, possibly with err set; false means no token was consumed
  // and the usual evaluation can start here. Locals are kept out because the check compares idx
  // with the index of a global TOK_STRVAR.
  if (!local && append_in_place(idx, *target)) return;
  BString value = istrexp();
  if (err) return;
  target->move(value);
}

void Basic::isvar() { set_svar(false); }
void Basic::ilsvar() { set_svar(true); }

void Basic::ivararr() {
  NumArray<double> *a = num_arr.var[*cur_token++];
  int idx[4];
  int n;
  // The subscripts stay in idx and n, because the element may have to be found a second time after
  // the evaluation.
  double *p = element_target(a, idx, n);
  if (!p) return;
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
  cur_token++;
  const uint32_t calls = fn_calls;
  double v = iexp();
  if (err) return;
  // An FN in the value may have dimensioned the array anew.
  if (calls != fn_calls && (p = a->var(n, idx), err)) return;
  *p = v;
}

void Basic::istrarr() {
  StringArray<BString> *a = str_arr.var[*cur_token++];
  int idx[4];
  int n;
  BString *p = element_target(a, idx, n);
  if (!p) return;
  // Taken before the two forms part, so that an FN in the byte index counts as well as one in the
  // value.
  const uint32_t calls = fn_calls;
  bool byte = *cur_token == I_LBRACKET;
  int i = 0;
  char c = 0;
  BString v;
  if (byte) {
    cur_token++;
    if (!byte_assignment(p->length(), i, c)) return;
  } else {
    if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
    cur_token++;
    v = istrexp();
    if (err) return;
  }
  // var returns its dummy element and not null on failure, so err is tested here rather than p. If
  // an FN made the array too small for idx, the value is dropped.
  if (calls != fn_calls && (p = a->var(n, idx), err)) return;
  if (byte) store_byte(*p, i, c);
  else p->move(v);
}

// An FN in the value may have taken elements off the list: the element is
// looked up again then.
template <class T> static T *list_elem_again(BasicList<T> *l, int i) {
  // at reports a missing element by null alone, so the error is set here.
  T *p = l->at(i);
  if (!p) err = ERR_SOR;
  return p;
}

void Basic::inumlst() {
  // The cursor is not advanced: numlist_elem starts on this same index word.
  BasicList<double> *l = num_lst.var[*cur_token];
  int i;
  double *p = numlist_elem(&i);
  if (!p) return;
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
  cur_token++;
  const uint32_t calls = fn_calls;
  double v = iexp();
  if (err) return;
  // A pop in an FN deletes the node p points into. The position counts, not the old element: with
  // 1, 2, 3 and i = 1, an FN that pops the front makes the value replace the 3.
  if (calls != fn_calls && !(p = list_elem_again(l, i))) return;
  *p = v;
}

void Basic::istrlst() {
  BasicList<BString> *l = str_lst.var[*cur_token];
  int i;
  BString *p = strlist_elem(&i);
  if (!p) return;
  if (*cur_token != I_EQ) { err = ERR_VWOEQ; return; }
  cur_token++;
  const uint32_t calls = fn_calls;
  BString v = istrexp();
  if (err) return;
  if (calls != fn_calls && !(p = list_elem_again(l, i))) return;
  p->move(v);
}

// ~name = [e1, e2, ...]: the list is emptied and refilled in order.
void Basic::do_list_assign(bool numeric) {
  uint32_t idx = *cur_token++;
  if (*cur_token != I_EQ) { E_SYNTAX(I_EQ); return; }
  cur_token++;
  if (*cur_token != I_LBRACKET) { E_SYNTAX(I_LBRACKET); return; }
  cur_token++;
  // The list is emptied before the first element is evaluated, so an expression that reads the
  // same list sees just the elements appended so far. An error later on leaves those in place.
  if (numeric) num_lst.var[idx]->clear(); else str_lst.var[idx]->clear();
  for (;;) {
    if (numeric) {
      double v = iexp();
      if (err) return;
      if (!num_lst.var[idx]->append(v)) return;
    } else {
      BString v = istrexp();
      if (err) return;
      if (!str_lst.var[idx]->append(v)) return;
    }
    if (*cur_token == I_COMMA) { cur_token++; continue; }
    if (*cur_token == I_RBRACKET) { cur_token++; return; }
    E_SYNTAX(I_RBRACKET);
    return;
  }
}

void Basic::inumlstref() { do_list_assign(true); }
void Basic::istrlstref() { do_list_assign(false); }

void Basic::ilet() {
  token_t t = *cur_token++;
  switch (t) {
  case TOK_NUMVAR:
    ivar();
    if (err == ERR_UNK) { err = ERR_VWOEQ; err_expected = nullptr; }
    break;
  case TOK_LOCAL_NUMVAR: ilvar(); break;
  case TOK_STRVAR: isvar(); break;
  case TOK_LOCAL_STRVAR: ilsvar(); break;
  case TOK_NUMARRAY: ivararr(); break;
  case TOK_STRARRAY: istrarr(); break;
  case TOK_NUMLIST: inumlst(); break;
  case TOK_STRLIST: istrlst(); break;
  case TOK_NUMLIST_REF: inumlstref(); break;
  case TOK_STRLIST_REF: istrlstref(); break;
  default:
    // Steps back so that the cursor stands on the token that is no variable.
    cur_token--;
    err = ERR_LETWOV;
    break;
  }
}

void Basic::idim() {
  for (;;) {
    token_t t = *cur_token;
    if (t != TOK_NUMARRAY && t != TOK_STRARRAY) {
      err = ERR_SYNTAX;
      err_expected = gettext("not an array variable");
      return;
    }
    cur_token++;
    uint32_t idx = *cur_token++;
    int sizes[4];
    int n = get_array_dims(sizes);
    if (n < 0) return;
    for (int i = 0; i < n; i++) {
      // A size of -1 gives an empty dimension; anything lower is no size.
      if (sizes[i] < -1) { E_VALUE(-1, INT_MAX); return; }
      // A size past the element limit fails in reserve as too big, without
      // overflowing here.
      sizes[i] = (sizes[i] < MAX_ARRAY_ELEMENTS ? sizes[i] : MAX_ARRAY_ELEMENTS) + 1;
    }
    // reserve throws the old contents away even when it fails. DIM a(3) arrives here as size 4,
    // giving the elements 0 to 3.
    bool failed = t == TOK_NUMARRAY ? num_arr.var[idx]->reserve(n, sizes)
                                    : str_arr.var[idx]->reserve(n, sizes);
    if (failed) return;
    if (*cur_token == I_COMMA) { cur_token++; continue; }
    if (*cur_token != I_EQ) return;
    cur_token++;
    // The array has already been dimensioned at this point, so it stays behind with zero or empty
    // elements when the list is refused.
    if (n != 1) { err = ERR_NOT_SUPPORTED; return; }
    if (*cur_token != I_LBRACKET) { E_SYNTAX(I_LBRACKET); return; }
    cur_token++;
    for (int i = 0;; i++) {
      if (t == TOK_NUMARRAY) {
        double v = iexp();
        if (err) return;
        NumArray<double> *a = num_arr.var[idx];
        // Checked against the current total for each value, since an FN in the expression may have
        // dimensioned the array anew. DIM a(2) = [1, 2, 3, 4] stores three values and fails at i =
        // 3; a shorter list leaves the rest at zero.
        if (i >= a->total) { err = ERR_SOR; return; }
        a->data[i] = v;
      } else {
        BString v = istrexp();
        if (err) return;
        StringArray<BString> *a = str_arr.var[idx];
        if (i >= a->total) { err = ERR_SOR; return; }
        a->data[i] = v;
      }
      if (*cur_token == I_COMMA) { cur_token++; continue; }
      if (*cur_token == I_RBRACKET) { cur_token++; return; }
      E_SYNTAX(I_RBRACKET);
      return;
    }
  }
}

static void list_insert(Basic *b, bool at_end) {
  token_t t = *b->cur_token;
  if (t != TOK_NUMLIST_REF && t != TOK_STRLIST_REF) {
    err = ERR_SYNTAX;
    err_expected = gettext("expected list reference");
    return;
  }
  b->cur_token++;
  uint32_t idx = *b->cur_token++;
  if (*b->cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return; }
  b->cur_token++;
  if (t == TOK_NUMLIST_REF) {
    double v = b->iexp();
    if (err) return;
    // The value is complete before the list is touched, so an FN that changes the same list has
    // its effect first. A failed allocation sets err inside append or prepend.
    if (at_end) b->num_lst.var[idx]->append(v); else b->num_lst.var[idx]->prepend(v);
  } else {
    BString v = b->istrexp();
    if (err) return;
    if (at_end) b->str_lst.var[idx]->append(v); else b->str_lst.var[idx]->prepend(v);
  }
}

void Basic::iappend() { list_insert(this, true); }
void Basic::iprepend() { list_insert(this, false); }

// Tells a variable of the wrong kind, which gives a type error in the pop functions, from anything
// else, which gives a syntax error with a hint.
static bool is_var_token(token_t t) {
  switch (t) {
  case TOK_LOCAL_STRVAR: case TOK_LOCAL_NUMVAR: case TOK_NUMLIST: case TOK_NUMLIST_REF:
  case TOK_STRARRAY: case TOK_STRLIST: case TOK_STRLIST_REF: case TOK_STRVAR:
  case TOK_NUMVAR: case TOK_NUMARRAY:
    return true;
  default:
    return false;
  }
}

double Basic::pop_num(bool front) {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  token_t t = *cur_token;
  if (t != TOK_NUMLIST_REF) {
    if (is_var_token(t)) err = ERR_TYPE;
    else { err = ERR_SYNTAX; err_expected = gettext("expected numeric list reference"); }
    return 0;
  }
  // The word after the reference token is the index of the list; both are skipped together.
  BasicList<double> *l = num_lst.var[cur_token[1]];
  cur_token += 2;
  double v = 0;
  if (!(front ? l->popFront(v) : l->popBack(v))) { err = ERR_EMPTY; return 0; }
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return 0; }
  cur_token++;
  return v;
}

BString Basic::pop_str(bool front) {
  if (*cur_token != I_OPENPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  token_t t = *cur_token;
  if (t != TOK_STRLIST_REF) {
    if (is_var_token(t)) err = ERR_TYPE;
    else { err = ERR_SYNTAX; err_expected = gettext("expected string list reference"); }
    return BString();
  }
  BasicList<BString> *l = str_lst.var[cur_token[1]];
  cur_token += 2;
  BString v;
  // An empty list is an error and not an empty string, so a program has to check LEN first.
  if (!(front ? l->popFront(v) : l->popBack(v))) { err = ERR_EMPTY; return BString(); }
  if (*cur_token != I_CLOSEPAR) { err = ERR_PAREN; return BString(); }
  cur_token++;
  return v;
}

double Basic::npopf() { return pop_num(true); }
double Basic::npopb() { return pop_num(false); }
BString Basic::spopf() { return pop_str(true); }
BString Basic::spopb() { return pop_str(false); }
