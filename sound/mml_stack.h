// A small stack of text positions: the open "[" and the "]" already seen once.
#pragma once

#define MML_STACK_SIZE 8

struct MML_STACK {
  const char *pos[MML_STACK_SIZE];
  int count;
};

void mml_stack_init(MML_STACK *st);
// Returns 1 when the stack already holds MML_STACK_SIZE entries, else 0.
int mml_stack_push(MML_STACK *st, const char *pos);
// Returns 2 when the stack is empty, else 0 with the top entry in *pos.
int mml_stack_pop(MML_STACK *st, const char **pos);
