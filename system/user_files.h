// The table of files and directories that BASIC programs open by number, and
// the redirection of console input and output to one of them.
#pragma once
#include <cstdio>
#include <dirent.h>
#include "BString.h"

#define MAX_USER_FILES 256

struct user_file_t {
  FILE *f;
  DIR *d;
  BString path;  // absolute path of an open directory; empty for a file
};

extern user_file_t user_files[MAX_USER_FILES];
// -1, or the number of the user file that replaces the keyboard or screen.
extern int redirect_input_file;
extern int redirect_output_file;
