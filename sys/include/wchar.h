/*
 * Declares column width and lower-casing for single wide characters.
 */
#ifndef _WCHAR_H
#define _WCHAR_H
#include <stddef.h>
typedef unsigned int wint_t;
int wcwidth(wchar_t c);
wint_t towlower(wint_t c);
#endif
