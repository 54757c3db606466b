// Word-wrapped output of help texts.
#pragma once

// Writes a help text to output device 0: {NAME} placeholders of the system
// limits filled in, backslash escapes turned into console escapes, and
// words wrapped at the screen's last column with a hanging indent at the
// column where the call started.  Ends with a line end.
void print_wrapped(const char *text);
