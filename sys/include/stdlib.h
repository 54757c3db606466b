/* General utilities of native code. exit, _exit and atexit belong to the
 * system: exit returns to the interpreter's direct mode. */
#ifndef _STDLIB_H
#define _STDLIB_H
#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
/* Equals INT32_MAX, so rand() + 1 can overflow an int; widen before adding. */
#define RAND_MAX 2147483647

void *malloc(size_t size);
void *calloc(size_t n, size_t size);
/* When it fails it returns null and the old block stays allocated, so keep the old pointer until
   the result is checked. */
void *realloc(void *ptr, size_t size);
void free(void *ptr);
double atof(const char *s);
int atoi(const char *s);
long atol(const char *s);
double strtod(const char *s, char **end);
long strtol(const char *s, char **end, int base);
long long strtoll(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
void exit(int status);
void _exit(int status);
int atexit(void (*fn)(void));
void abort(void);
int abs(int v);
long labs(long v);
void qsort(void *base, size_t n, size_t size, int (*cmp)(const void *, const void *));
int rand(void);
long random(void);
void srand(unsigned int seed);
char *getenv(const char *name);
/* The environment keeps the pointer itself, so text must outlive the call; setenv copies its
   strings. */
int putenv(char *text);
int setenv(const char *name, const char *value, int overwrite);
/* Overwrites the trailing XXXXXX of tmpl, which therefore must be a writable array. */
int mkstemp(char *tmpl);
int mbtowc(int *pwc, const char *s, size_t n);
#endif
