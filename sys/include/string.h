/* Strings and memory of native code. */
#ifndef _STRING_H
#define _STRING_H
#include <stddef.h>
void *memchr(const void *s, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
/* The two ranges must not overlap; memmove handles those that do. */
void *memcpy(void *dst, const void *src, size_t n);
void *memmove(void *dst, const void *src, size_t n);
void *memset(void *s, int c, size_t n);
char *strcat(char *dst, const char *src);
/* n limits the bytes taken from src, and a terminator follows them, so dst needs room for its own
   text plus n + 1 bytes. */
char *strncat(char *dst, const char *src, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
int strcoll(const char *a, const char *b);
char *strcpy(char *dst, const char *src);
/* Writes no terminator when src has n or more characters: "abcd" with n = 4 fills dst with four
   letters and no zero. */
char *strncpy(char *dst, const char *src, size_t n);
size_t strcspn(const char *s, const char *reject);
size_t strspn(const char *s, const char *accept);
/* The copy comes from malloc and belongs to the caller. */
char *strdup(const char *s);
char *strndup(const char *s, size_t n);
char *strerror(int code);
size_t strlen(const char *s);
char *strpbrk(const char *s, const char *accept);
char *strstr(const char *haystack, const char *needle);
char *strcasestr(const char *haystack, const char *needle);
int strcasecmp(const char *a, const char *b);
int strncasecmp(const char *a, const char *b, size_t n);
#endif
