// The host side of the system statements: the start-up environment and the
// shell.
#pragma once
#include <cstdint>
#include <vector>
#include "BString.h"

class Basic;

// Sets HOSTTYPE and TERM, and HOME to the root directory when HOME is
// unset, "/root" or "/".  Runs first at start-up.
void basic_init_environment();
// Joins the words with single blanks into one command line, runs it with
// the host shell and returns its exit status.  The caller quotes each word
// as the shell needs.
int shell_list(const std::vector<BString> &list);
// A word quoted for the shell so that blanks and shell characters in it are
// taken literally.
BString shell_quote(const char *word);
// Writes a text in which a backslash and the next byte stand for the
// console escape of that byte (colours, reverse, clear).
void c_puts_escaped(const char *text, uint8_t devno = 0);
// Operand steps shared by the function handlers: "(" and ")" that must
// stand there (error 19 otherwise), and an optional empty "()".
bool paren_open(Basic *b);
bool paren_close(Basic *b);
void skip_empty_parens(Basic *b);
