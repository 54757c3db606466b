// The console C interface: fonts and the fonts of the message languages.
#pragma once

// Selects font instance i and forgets the screen's logical lines; 0, or -1
// with error 3 for an index out of range.
int qv_font(int i);
// Reads a TrueType file and registers it under its file name without
// directory and extension; 0, or -1 with the error set.
int qv_load_font(const char *path);
// Loads and selects the fonts that a message language needs: a font index,
// 0 when the language needs none, -1 with the error set.
int qv_load_lang_resources(int language);
// Runs the screen editor for one line: the line without trailing blanks
// (the caller frees it), or null when the entered line is empty.
char *qv_screened_get_line();
