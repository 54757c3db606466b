// DATA, READ and RESTORE.  DATA items are expressions in the icode,
// evaluated when they are read; data_pos is where the search for the next
// item stands.
#include "basic.h"
#include "icode_walk.h"

static bool is_item_end(token_t t) {
  return t == I_COMMA || t == I_COLON || t == I_APOST || t == I_ELSE || t == TOK_EOL ||
         t == TOK_IMPLICIT_ENDIF;
}

bool Basic::find_next_data() {
  if (!data_pos.line) {
    data_pos.in_list = false;
    data_pos.line = getlp(0);
    data_pos.token = nullptr;
  }
  uint32_t *line = data_pos.line;
  if (!*line) return false;  // an empty program, or RESTORE past the last line
  uint32_t *p = data_pos.token ? data_pos.token : line + 3;
  for (;;) {
    if (*p == I_DATA || (*p == I_COMMA && data_pos.in_list)) break;
    data_pos.in_list = false;
    if (!icode_next(this, line, p)) {
      data_pos.line = line;
      data_pos.token = p;
      return false;
    }
  }
  data_pos.line = line;
  data_pos.token = p;
  data_pos.in_list = true;
  return true;
}

// The end of the item that starts at p: the first terminator outside
// parentheses and brackets.
static uint32_t *item_end(uint32_t *p) {
  int depth = 0;
  for (;;) {
    token_t t = *p;
    if (depth <= 0 && is_item_end(t)) return p;
    if (t == I_OPENPAR || t == I_LBRACKET) depth++;
    else if (t == I_CLOSEPAR || t == I_RBRACKET) depth--;
    int size = token_size(p);
    if (size <= 0) return p;
    p += size;
  }
}

// The READ position is handed back to data_pop by the caller, not kept in
// one global, so that a READ inside an FN inside a DATA item keeps its own.
// While the item is evaluated the DATA position already stands behind it,
// so that such a READ takes the items that follow.
uint32_t *Basic::data_push() {
  uint32_t *read_pos = cur_token;
  cur_token = data_pos.token + 1;
  data_pos.token = item_end(cur_token);
  return read_pos;
}

bool Basic::data_pop(uint32_t *read_pos) {
  if (!is_item_end(*cur_token)) {
    err = ERR_SYNTAX;
    err_expected = gettext("malformed DATA");
    return false;
  }
  cur_token = read_pos;
  return true;
}

// Evaluates the item at the DATA position as a number or as a string (an
// empty string item is allowed).  Errors are reported on the DATA line.
static bool read_item(Basic *b, bool str, double &num, BString &s) {
  uint32_t *item_line = b->data_pos.line, *item_token = b->data_pos.token;
  b->trap_resume.line = nullptr;
  uint32_t *read_pos = b->data_push();
  uint32_t *behind = b->data_pos.token;
  if (str) s = is_item_end(*b->cur_token) ? BString("") : b->istrexp();
  else num = b->iexp();
  if (!err) b->data_pop(read_pos);
  if (err) {
    // The DATA position stays in front of the failed item.
    if (b->data_pos.line == item_line && b->data_pos.token == behind) b->data_pos.token = item_token;
    b->trap_resume.line = b->cur_line;
    b->trap_resume.token = read_pos;
    b->cur_line = item_line;
    return false;
  }
  return true;
}

void Basic::iread() {
  if (!find_next_data()) { err = ERR_OOD; return; }
  bool need_comma = false;
  for (;;) {
    token_t t = *cur_token;
    if (t == I_COMMA) {
      cur_token++;
      need_comma = false;
      if (!find_next_data()) { err = ERR_OOD; return; }
      continue;
    }
    if (end_of_statement()) return;
    // Variables are separated by commas; without one the next item would
    // be taken from behind the end of the previous one.
    if (need_comma) { E_SYNTAX(I_COMMA); return; }
    need_comma = true;
    double num = 0;
    BString s;
    switch (t) {
    case TOK_NUMVAR: {
      uint32_t idx = cur_token[1];
      cur_token += 2;
      if (!read_item(this, false, num, s)) return;
      nvar.var[idx] = num;
      break;
    }
    case TOK_STRVAR: {
      uint32_t idx = cur_token[1];
      cur_token += 2;
      if (!read_item(this, true, num, s)) return;
      svar.var[idx]->move(s);
      break;
    }
    case TOK_NUMARRAY:
    case TOK_STRARRAY:
    case TOK_NUMLIST:
    case TOK_STRLIST: {
      bool str = t == TOK_STRARRAY || t == TOK_STRLIST;
      bool list = t == TOK_NUMLIST || t == TOK_STRLIST;
      uint32_t idx = cur_token[1];
      cur_token += 2;
      int ix[4];
      int n = get_array_dims(ix);
      if (n < 0) return;
      if (list && n != 1) { err = ERR_SYNTAX; err_expected = gettext("invalid list index"); return; }
      if (!read_item(this, str, num, s)) return;
      // The element is looked up only now: the item may have changed the
      // array or list (an FN that runs DIM or POPF).
      if (t == TOK_NUMARRAY) {
        double *e = num_arr.var[idx]->var(n, ix);
        if (err) return;
        *e = num;
      } else if (t == TOK_STRARRAY) {
        BString *e = str_arr.var[idx]->var(n, ix);
        if (err) return;
        e->move(s);
      } else if (t == TOK_NUMLIST) {
        double *e = num_lst.var[idx]->at(ix[0]);
        if (!e) { err = ERR_SOR; return; }
        *e = num;
      } else {
        BString *e = str_lst.var[idx]->at(ix[0]);
        if (!e) { err = ERR_SOR; return; }
        e->move(s);
      }
      break;
    }
    default:
      err = ERR_SYNTAX;
      err_expected = gettext("expected variable");
      return;
    }
  }
}

void Basic::irestore() {
  data_pos.in_list = false;
  if (end_of_statement()) {
    data_pos.line = data_pos.token = nullptr;
    return;
  }
  if (*cur_token == I_LABEL) {
    uint32_t *lp, *ip;
    if (!label_target(lp, ip)) return;
    data_pos.line = lp;
    data_pos.token = ip;
    return;
  }
  double v = iexp();
  if (err) return;
  data_pos.line = getlp((uint32_t)to_int64(v));
  data_pos.token = nullptr;
}

// DATA met while running: its items are not evaluated.
void Basic::idata() {
  while (*cur_token != I_COLON && *cur_token != TOK_EOL) {
    int size = token_size(cur_token);
    if (size <= 0) break;
    cur_token += size;
  }
}
