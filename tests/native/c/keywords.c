/* A module that adds a statement, a numeric and a string function. */
#include <stdio.h>
#include <string.h>
#include <quorvel.h>

static const uint32_t syn_greet[] = {QV_TOK_STRING, QV_TOK_EOL};
static const uint32_t syn_twice[] = {QV_TOK_LPAREN, QV_TOK_NUMBER, QV_TOK_RPAREN, QV_TOK_EOL};
/* Punctuation takes no parameter slot, so the string arrives as p[0] and the number as p[1]. */
static const uint32_t syn_pair[] = {QV_TOK_LPAREN, QV_TOK_STRING, QV_TOK_COMMA, QV_TOK_NUMBER,
                                    QV_TOK_RPAREN, QV_TOK_EOL};
/* Static because pair returns its address; the next call overwrites the earlier result. */
static char text[64];

static void greet(qv_param_t *p) { printf("module says %s\n", p[0].str); }
static double twice(qv_param_t *p) { return p[0].num * 2; }
static const char *pair(qv_param_t *p) {
  /* The cast drops the fraction, so "a" and 2.9 give "a/2"; results beyond 63 characters are cut. */
  snprintf(text, sizeof text, "%s/%d", p[0].str, (int)p[1].num);
  return text;
}

void __initcall(void) {
  qv_add_command("MODGREET", syn_greet, greet);
  qv_add_numfun("MODTWICE", syn_twice, twice);
  qv_add_strfun("MODPAIR$", syn_pair, pair);
}
