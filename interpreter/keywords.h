// Token numbers of the intermediate code and the keyword table.
#pragma once
#include <cstdint>
#include <vector>
#include "error.h"

enum : token_t {
#define KW(name, text) name,
#include "keywords.def"
#undef KW
  KW_BUILTIN_COUNT  // 307; keywords of modules follow
};
static_assert(KW_BUILTIN_COUNT == 307, "built-in keyword count");
static_assert(TOK_EOL == 277 && TOK_NUMARRAY == 293 && TOK_HASH_LINE == 294, "internal tokens");

// The built-in texts (null for tokens without text), then a null entry.
extern const char *const kwtbl_init[KW_BUILTIN_COUNT + 1];
// The run-time keyword table, indexed by token; modules append to it.
extern std::vector<const char *> kwtbl;

// Words that the token at p takes up with its operands, or -1 when nothing
// after it on the line may be read (comments and the end of the line).
int token_size(const uint32_t *p);
