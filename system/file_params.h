// Operand helpers shared by the file statements.
#pragma once
#include <cstdio>
#include "basic.h"

// A file number in parentheses, 0 to 255; -1 with the error set otherwise.
int paren_file_number(Basic *b);
// A file name operand (getParamFname) with its text; false with the error
// set.
bool file_name_operand(Basic *b, BString &name);
// The length of a stream in bytes, its position kept; 0 when unknown.
long stream_length(FILE *f);
