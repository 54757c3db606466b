/*
 * Keeps text positions last in, first out; a refused push or pop leaves the stack unchanged.
 */
#include "mml_stack.h"

void mml_stack_init(MML_STACK *st) {
  st->count = 0;
}

int mml_stack_push(MML_STACK *st, const char *pos) {
  if (st->count >= MML_STACK_SIZE)
    return 1;
  st->pos[st->count++] = pos;
  return 0;
}

int mml_stack_pop(MML_STACK *st, const char **pos) {
  if (st->count <= 0)
    return 2;
  *pos = st->pos[--st->count];
  return 0;
}
