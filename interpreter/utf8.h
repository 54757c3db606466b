/* UTF-8 text functions shared by the interpreter and by native code, which
 * links to them by name. Texts are NUL-terminated unless a length n is
 * given; the n forms never read more than n bytes.
 *
 * Stepping rule used everywhere: a lead byte 11110xxx announces 4 bytes,
 * 1110xxxx 3, 110xxxxx 2, anything else 1, so a stray continuation byte
 * counts as one code point. A sequence cut short by a NUL (or by the end of
 * n bytes) ends there; no function reads past the terminator. */
#ifndef QUORVEL_UTF8_H
#define QUORVEL_UTF8_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Counting and sizes. */
size_t utf8len(const char *str);                      /* code points */
size_t utf8nlen(const char *str, size_t n);           /* code points in at most n bytes */
size_t utf8nlen_all(const char *str, size_t n);       /* code points in n bytes, a NUL one */
size_t utf8size(const char *str);                     /* bytes including the NUL */
size_t utf8size_lazy(const char *str);                /* bytes without the NUL */
size_t utf8nsize_lazy(const char *str, size_t n);     /* bytes without the NUL, at most n */

/* Code points. utf8codepoint decodes the code point at str into
 * *out_codepoint and returns the start of the next one. utf8rcodepoint
 * decodes the code point at str and returns the start of the one before it
 * (str must not be the start of the text). utf8catcodepoint writes the
 * encoding of chr (no NUL) when it fits in n bytes and returns the byte
 * after it, else returns null. */
char *utf8codepoint(const char *str, int32_t *out_codepoint);
char *utf8rcodepoint(const char *str, int32_t *out_codepoint);
size_t utf8codepointcalcsize(const char *str);
size_t utf8codepointsize(int32_t chr);
char *utf8catcodepoint(char *str, int32_t chr, size_t n);

/* Validity: null when valid, else the first byte of the first bad sequence.
 * Overlong forms, surrogates and values above U+10FFFF are bad.
 * utf8makevalid replaces every bad sequence by the one-byte replacement in
 * place; it returns 0, or -1 when the replacement is not a one-byte code. */
char *utf8valid(const char *str);
char *utf8nvalid(const char *str, size_t n);
int utf8makevalid(char *str, int32_t replacement);

/* Case. Only mappings that keep the byte length are applied in place. */
int utf8islower(int32_t chr);
int utf8isupper(int32_t chr);
int32_t utf8lwrcodepoint(int32_t cp);
int32_t utf8uprcodepoint(int32_t cp);
void utf8lwr(char *str);
void utf8upr(char *str);

/* Comparison: utf8cmp and utf8ncmp by unsigned bytes, the case forms by
 * lower-cased code points; n counts bytes. */
int utf8cmp(const char *src1, const char *src2);
int utf8ncmp(const char *src1, const char *src2, size_t n);
int utf8casecmp(const char *src1, const char *src2);
int utf8ncasecmp(const char *src1, const char *src2, size_t n);

/* Copying. utf8ncpy copies at most n bytes, never a partial code point, and
 * fills the rest of the n bytes with NULs. utf8ncat appends at most n bytes
 * and a NUL. The dup forms return a new heap text (malloc, or the allocator
 * given, which receives user_data and the size) or null. */
char *utf8cpy(char *dst, const char *src);
char *utf8ncpy(char *dst, const char *src, size_t n);
char *utf8cat(char *dst, const char *src);
char *utf8ncat(char *dst, const char *src, size_t n);
char *utf8dup(const char *src);
char *utf8ndup(const char *src, size_t n);
char *utf8dup_ex(const char *src, char *(*allocator)(char *, size_t), char *user_data);
char *utf8ndup_ex(const char *src, size_t n, char *(*allocator)(char *, size_t),
                  char *user_data);

/* Searching. utf8chr and utf8rchr find a code point (0 finds the NUL);
 * utf8spn and utf8cspn count code points. */
char *utf8chr(const char *src, int32_t chr);
char *utf8rchr(const char *src, int chr);
char *utf8str(const char *haystack, const char *needle);
char *utf8casestr(const char *haystack, const char *needle);
char *utf8pbrk(const char *str, const char *accept);
size_t utf8spn(const char *src, const char *accept);
size_t utf8cspn(const char *src, const char *reject);

#ifdef __cplusplus
}
#endif

#endif
