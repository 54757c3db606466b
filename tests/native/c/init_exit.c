/* A module whose __initcall ends in exit() after adding its keyword. */
#include <stdio.h>
#include <stdlib.h>
#include <quorvel.h>

static const uint32_t syn_none[] = {QV_TOK_EOL};
static void hello(qv_param_t *p) { printf("still here\n"); }

void __initcall(void) {
  qv_add_command("INITEXIT", syn_none, hello);
  exit(0);
}
