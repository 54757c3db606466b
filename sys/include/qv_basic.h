/* Keywords that native code adds to BASIC, BASIC contexts of its own, and
 * the error code of the interpreter. Shared by the system and by code that
 * it compiles or links at run time, so it is plain C. */
#ifndef QV_BASIC_H
#define QV_BASIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Entries of a syntax list (a list of token numbers ending in QV_TOK_EOL).
 * A number or string entry takes an expression and gives one parameter; any
 * other token must come next in the line, for example "(" 6, "," 10, ")" 7. */
#define QV_TOK_LPAREN 6
#define QV_TOK_RPAREN 7
#define QV_TOK_COMMA 10
#define QV_TOK_EOL 277
#define QV_TOK_NUMBER 284
#define QV_TOK_STRING 287
#define QV_TOK_NUMVAR 292

/* One parsed argument, 16 bytes. A string is a NUL-terminated copy that the
 * interpreter frees when the handler returns. */
typedef struct qv_param_t {
  uint32_t type; /* the syntax entry that produced it */
  union {
    double num;
    char *str;
  };
} qv_param_t;

typedef void (*qv_command_fn)(qv_param_t *params);
typedef double (*qv_numfun_fn)(qv_param_t *params);
typedef const char *(*qv_strfun_fn)(qv_param_t *params);

/* Each returns 0; the keyword's token is the keyword table's size before. */
int qv_add_command(const char *name, const uint32_t *syntax, qv_command_fn handler);
int qv_add_numfun(const char *name, const uint32_t *syntax, qv_numfun_fn handler);
int qv_add_strfun(const char *name, const uint32_t *syntax, qv_strfun_fn handler);
/* The syntax list of the first keyword of that kind with the token, or null. */
const uint32_t *qv_command_syntax(uint32_t token);
const uint32_t *qv_numfun_syntax(uint32_t token);
const uint32_t *qv_strfun_syntax(uint32_t token);

/* Keyword texts by token (null for tokens without text). The array moves
 * when keywords are added. */
const char **qv_kwtbl(void);
int qv_kwtbl_size(void);

/* An interpreter object of its own: program, variables and stacks. */
void *qv_new_basic_context(void);
/* Loads and runs a program text file; returns the error code, 0 on success. */
int qv_exec_basic(void *context, const char *path);
void qv_delete_basic_context(void *context);

/* The detail text is kept as a pointer: it must stay valid until reported. */
void qv_set_error(int code, const char *detail);
int qv_get_error(void);

#ifdef __cplusplus
}
#endif

#endif
