#include "keywords.h"

const char *const kwtbl_init[KW_BUILTIN_COUNT + 1] = {
#define KW(name, text) text,
#include "keywords.def"
#undef KW
  nullptr
};

std::vector<const char *> kwtbl(kwtbl_init, kwtbl_init + KW_BUILTIN_COUNT);

// PROC carries a procedure index except in END PROC and HELP PROC, so its
// size depends on the word before it.  At the start of a stored line that
// word is the header's indentation word, whose top bit the program store
// sets so that it never reads as END or HELP.
int token_size(const uint32_t *p) {
  switch (*p) {
  case I_LABEL: case I_CALL: case I_FN: case TOK_HEXNUM: case TOK_LOCAL_STRVAR:
  case TOK_LOCAL_NUMVAR: case TOK_NUMLIST: case TOK_NUMLIST_REF:
  case TOK_STRARRAY: case TOK_STRLIST: case TOK_STRLIST_REF: case TOK_STRVAR:
  case TOK_NUMVAR: case TOK_NUMARRAY:
    return 2;
  case I_PROC:
    return (p[-1] == I_END || p[-1] == I_HELP) ? 1 : 2;
  case I_COMMA: case I_GOSUB: case I_GOTO: case I_RESTORE:
    return p[1] == I_LABEL ? 3 : 1;
  case TOK_NATIVE_CALL: case TOK_NUMBER:
    return 3;
  case TOK_STRING:
    return 2 + (int)p[1];
  case I_APOST: case I_REM: case TOK_EOL: case TOK_HASH_LINE:
    return -1;
  default:
    return 1;
  }
}
