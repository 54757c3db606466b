// Walking the intermediate code of the program store token by token, across
// line ends, for the forward searches of PROC and DATA.
#pragma once
#include <cstdint>

class Basic;

// Moves p over the token it stands on.  A comment, a "#" line or the end of
// a line moves on to the first token of the next line, updating line.  False
// at the end of the program, or at the end of a line that is not in the
// program store (a direct line).
bool icode_next(Basic *b, uint32_t *&line, uint32_t *&p);
