/* The text console for native code: fonts and the screen editor. */
#ifndef QV_CONSOLE_H
#define QV_CONSOLE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Selects font number i; 0, or -1 with error 3 for a number out of range. */
int qv_font(int i);
/* Reads a TrueType file and registers it under its file name without
 * directory and extension; 0, or -1 with the error set. */
int qv_load_font(const char *path);
/* Runs the screen editor for one line: the line without trailing blanks,
 * which the caller frees, or null when the entered line is empty. */
char *qv_screened_get_line(void);

#ifdef __cplusplus
}
#endif

#endif
