#include "icode_walk.h"
#include "basic.h"

bool icode_next(Basic *b, uint32_t *&line, uint32_t *&p) {
  int size = token_size(p);
  if (size > 0) {
    p += size;
    if (*p != TOK_EOL) return true;
  }
  // The rest of the line is a comment or nothing: go on with the next line
  // that holds a token.
  for (;;) {
    if (!b->in_program(line) || !*line) return false;
    line += *line;
    if (!*line) return false;
    p = line + 3;
    if (*p != TOK_EOL) return true;
  }
}
