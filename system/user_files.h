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

// Empties slot n: closes its file or directory and ends every redirection
// that names it.  Returns false when the slot was free already.  The slot is
// emptied also when the last buffered writes fail; write_failed tells.
bool user_file_close(int n, bool *write_failed = nullptr);
// True when a stream of another slot than n has the file at path open in a
// way that conflicts with opening it again: either side writes.
bool user_file_in_use(const char *path, bool writing, int n);
