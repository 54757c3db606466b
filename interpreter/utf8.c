/* UTF-8 text functions. Every walk is bounded by the terminating NUL (and by
 * n for the counted forms), so malformed input never leads to a read past
 * the end of the text. */
#define _POSIX_C_SOURCE 200809L
#include "utf8.h"

#include <stdlib.h>
#include <string.h>

typedef unsigned char u8;

/* Bytes that a lead byte announces. */
static size_t lead_size(u8 c) {
  if ((c & 0xf8) == 0xf0) return 4;
  if ((c & 0xf0) == 0xe0) return 3;
  if ((c & 0xe0) == 0xc0) return 2;
  return 1;
}

/* Bytes of the code point at s (s[0] != 0, avail >= 1): the announced size,
 * cut short at a NUL or at avail. */
static size_t step(const u8 *s, size_t avail) {
  size_t size = lead_size(s[0]), i = 1;
  while (i < size && i < avail && s[i] != 0) i++;
  return i;
}

/* Decodes the code point at s; returns the bytes it takes (0 at a NUL or
 * when avail is 0). Malformed sequences decode to the bits they carry, a
 * sequence cut short to U+FFFD. */
static size_t decode(const u8 *s, size_t avail, int32_t *cp) {
  size_t k;
  if (avail == 0 || s[0] == 0) {
    *cp = 0;
    return 0;
  }
  k = step(s, avail);
  if (k < lead_size(s[0])) {
    *cp = 0xfffd;
    return k;
  }
  switch (k) {
    case 1: *cp = s[0]; break;
    case 2: *cp = ((s[0] & 0x1f) << 6) | (s[1] & 0x3f); break;
    case 3: *cp = ((s[0] & 0x0f) << 12) | ((s[1] & 0x3f) << 6) | (s[2] & 0x3f); break;
    default:
      *cp = ((s[0] & 0x07) << 18) | ((s[1] & 0x3f) << 12) | ((s[2] & 0x3f) << 6) | (s[3] & 0x3f);
      break;
  }
  return k;
}

/* Length of the well-formed sequence at s (shortest form, no surrogate, at
 * most U+10FFFF), or 0 when the bytes there are not one. */
static size_t valid_len(const u8 *s, size_t avail, int32_t *cp) {
  u8 c = s[0];
  size_t k, i;
  int32_t v, min;
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  if (c >= 0xc2 && c <= 0xdf) {
    k = 2; v = c & 0x1f; min = 0x80;
  } else if ((c & 0xf0) == 0xe0) {
    k = 3; v = c & 0x0f; min = 0x800;
  } else if (c >= 0xf0 && c <= 0xf4) {
    k = 4; v = c & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  if (avail < k) return 0;
  for (i = 1; i < k; i++) {
    if ((s[i] & 0xc0) != 0x80) return 0;
    v = (v << 6) | (s[i] & 0x3f);
  }
  if (v < min || v > 0x10ffff || (v >= 0xd800 && v <= 0xdfff)) return 0;
  *cp = v;
  return k;
}

/* ---- counting and sizes ---- */

size_t utf8len(const char *str) {
  const u8 *s = (const u8 *)str;
  size_t count = 0;
  while (*s) {
    s += step(s, (size_t)-1);
    count++;
  }
  return count;
}

size_t utf8nlen(const char *str, size_t n) {
  const u8 *s = (const u8 *)str;
  size_t count = 0, pos = 0;
  while (pos < n && s[pos]) {
    pos += step(s + pos, n - pos);
    count++;
  }
  return count;
}

size_t utf8nlen_all(const char *str, size_t n) {
  const u8 *s = (const u8 *)str;
  size_t count = 0, pos = 0;
  while (pos < n) {
    pos += s[pos] ? step(s + pos, n - pos) : 1;
    count++;
  }
  return count;
}

size_t utf8size(const char *str) { return strlen(str) + 1; }

size_t utf8size_lazy(const char *str) { return strlen(str); }

size_t utf8nsize_lazy(const char *str, size_t n) { return strnlen(str, n); }

/* ---- code points ---- */

char *utf8codepoint(const char *str, int32_t *out_codepoint) {
  size_t k = decode((const u8 *)str, (size_t)-1, out_codepoint);
  /* A NUL is one byte long, so loops bounded by an end pointer move on. */
  return (char *)str + (k ? k : 1);
}

char *utf8rcodepoint(const char *str, int32_t *out_codepoint) {
  const u8 *s = (const u8 *)str;
  int back = 0;
  decode(s, (size_t)-1, out_codepoint);
  do {
    s--;
    back++;
  } while ((*s & 0xc0) == 0x80 && back < 4);
  return (char *)s;
}

size_t utf8codepointcalcsize(const char *str) {
  const u8 *s = (const u8 *)str;
  return *s ? step(s, (size_t)-1) : 1;
}

size_t utf8codepointsize(int32_t chr) {
  uint32_t c = (uint32_t)chr;
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

char *utf8catcodepoint(char *str, int32_t chr, size_t n) {
  uint32_t c = (uint32_t)chr;
  u8 *s = (u8 *)str;
  size_t size = utf8codepointsize(chr);
  if (n < size) return NULL;
  switch (size) {
    case 1: s[0] = (u8)c; break;
    case 2:
      s[0] = (u8)(0xc0 | (c >> 6));
      s[1] = (u8)(0x80 | (c & 0x3f));
      break;
    case 3:
      s[0] = (u8)(0xe0 | (c >> 12));
      s[1] = (u8)(0x80 | ((c >> 6) & 0x3f));
      s[2] = (u8)(0x80 | (c & 0x3f));
      break;
    default:
      s[0] = (u8)(0xf0 | ((c >> 18) & 0x07));
      s[1] = (u8)(0x80 | ((c >> 12) & 0x3f));
      s[2] = (u8)(0x80 | ((c >> 6) & 0x3f));
      s[3] = (u8)(0x80 | (c & 0x3f));
      break;
  }
  return str + size;
}

/* ---- validity ---- */

char *utf8nvalid(const char *str, size_t n) {
  const u8 *s = (const u8 *)str;
  size_t pos = 0, k;
  int32_t cp;
  while (pos < n && s[pos]) {
    k = valid_len(s + pos, n - pos, &cp);
    if (!k) return (char *)s + pos;
    pos += k;
  }
  return NULL;
}

char *utf8valid(const char *str) { return utf8nvalid(str, (size_t)-1); }

int utf8makevalid(char *str, int32_t replacement) {
  u8 *s = (u8 *)str;
  size_t r = 0, w = 0, k;
  int32_t cp;
  if (replacement <= 0 || replacement >= 0x80) return -1;
  while (s[r]) {
    k = valid_len(s + r, (size_t)-1, &cp);
    if (k) {
      memmove(s + w, s + r, k);
      r += k;
      w += k;
      continue;
    }
    /* One replacement for a bad byte and the continuation bytes after it. */
    s[w++] = (u8)replacement;
    r++;
    while ((s[r] & 0xc0) == 0x80) r++;
  }
  s[w] = 0;
  return 0;
}

/* ---- case ---- */

/* Upper-case letters lo..hi whose lower case is cp + delta. */
struct case_block {
  int32_t lo, hi, delta;
};

static const struct case_block case_blocks[] = {
    {0x0041, 0x005a, 32},   {0x00c0, 0x00d6, 32},   {0x00d8, 0x00de, 32},
    {0x0178, 0x0178, -121}, {0x0386, 0x0386, 38},   {0x0388, 0x038a, 37},
    {0x038c, 0x038c, 64},   {0x038e, 0x038f, 63},   {0x0391, 0x03a1, 32},
    {0x03a3, 0x03ab, 32},   {0x0400, 0x040f, 80},   {0x0410, 0x042f, 32},
    {0x04c0, 0x04c0, 15},   {0x0531, 0x0556, 48},   {0x2160, 0x216f, 16},
    {0x24b6, 0x24cf, 26},   {0x2c00, 0x2c2f, 48},   {0xff21, 0xff3a, 32},
    {0x10400, 0x10427, 40},
};

/* Pairs from lo to hi: each upper-case letter is followed by its lower
 * case, starting with lo. */
struct case_pairs {
  int32_t lo, hi;
};

static const struct case_pairs case_pair_runs[] = {
    {0x0100, 0x012f}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014a, 0x0177},
    {0x0179, 0x017e}, {0x01cd, 0x01dc}, {0x01de, 0x01ef}, {0x01f8, 0x021f},
    {0x0222, 0x0233}, {0x0246, 0x024f}, {0x03d8, 0x03ef}, {0x0460, 0x0481},
    {0x048a, 0x04bf}, {0x04c1, 0x04ce}, {0x04d0, 0x052f}, {0x1e00, 0x1e95},
    {0x1ea0, 0x1eff}, {0x2c80, 0x2ce3}, {0xa640, 0xa66d}, {0xa680, 0xa69b},
    {0xa722, 0xa72f}, {0xa732, 0xa76f}, {0xa779, 0xa77c}, {0xa77e, 0xa787},
};

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

int32_t utf8lwrcodepoint(int32_t cp) {
  size_t i;
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  for (i = 0; i < COUNT(case_blocks); i++)
    if (cp >= case_blocks[i].lo && cp <= case_blocks[i].hi) return cp + case_blocks[i].delta;
  for (i = 0; i < COUNT(case_pair_runs); i++)
    if (cp >= case_pair_runs[i].lo && cp <= case_pair_runs[i].hi)
      return ((cp - case_pair_runs[i].lo) & 1) ? cp : cp + 1;
  return cp;
}

int32_t utf8uprcodepoint(int32_t cp) {
  size_t i;
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  if (cp == 0x03c2) return 0x03a3; /* final sigma */
  for (i = 0; i < COUNT(case_blocks); i++) {
    int32_t d = case_blocks[i].delta;
    if (cp >= case_blocks[i].lo + d && cp <= case_blocks[i].hi + d) return cp - d;
  }
  for (i = 0; i < COUNT(case_pair_runs); i++)
    if (cp >= case_pair_runs[i].lo && cp <= case_pair_runs[i].hi)
      return ((cp - case_pair_runs[i].lo) & 1) ? cp - 1 : cp;
  return cp;
}

int utf8islower(int32_t chr) { return utf8uprcodepoint(chr) != chr; }

int utf8isupper(int32_t chr) { return utf8lwrcodepoint(chr) != chr; }

/* Maps every well-formed code point whose counterpart has the same byte
 * length; everything else is left as it is. */
static void map_case(char *str, int32_t (*map)(int32_t)) {
  u8 *s = (u8 *)str;
  size_t k;
  int32_t cp, m;
  while (*s) {
    if (*s < 0x80) {
      m = map(*s);
      *s++ = (u8)m;
      continue;
    }
    k = valid_len(s, (size_t)-1, &cp);
    if (!k) {
      s++;
      continue;
    }
    m = map(cp);
    if (m != cp && utf8codepointsize(m) == k) utf8catcodepoint((char *)s, m, k);
    s += k;
  }
}

void utf8lwr(char *str) { map_case(str, utf8lwrcodepoint); }

void utf8upr(char *str) { map_case(str, utf8uprcodepoint); }

/* ---- comparison ---- */

int utf8cmp(const char *src1, const char *src2) {
  int r = strcmp(src1, src2);
  return r < 0 ? -1 : r > 0;
}

int utf8ncmp(const char *src1, const char *src2, size_t n) {
  int r = strncmp(src1, src2, n);
  return r < 0 ? -1 : r > 0;
}

/* Key of the next unit for case-blind comparison: the lower case of a
 * well-formed code point, or a value above the code space for a single
 * malformed byte, so that different bytes never compare equal. Returns the
 * bytes consumed (0 at the end). */
static size_t fold_key(const u8 *s, size_t avail, int32_t *key) {
  int32_t cp;
  size_t k;
  if (avail == 0 || *s == 0) {
    *key = 0;
    return 0;
  }
  k = valid_len(s, avail, &cp);
  if (!k) {
    *key = 0x200000 + *s;
    return 1;
  }
  *key = utf8lwrcodepoint(cp);
  return k;
}

int utf8ncasecmp(const char *src1, const char *src2, size_t n) {
  const u8 *a = (const u8 *)src1, *b = (const u8 *)src2;
  size_t pa = 0, pb = 0, ka, kb;
  int32_t x, y;
  for (;;) {
    ka = fold_key(a + pa, n - pa, &x);
    kb = fold_key(b + pb, n - pb, &y);
    if (x != y) return x < y ? -1 : 1;
    if (!ka || !kb) return 0;
    pa += ka;
    pb += kb;
  }
}

int utf8casecmp(const char *src1, const char *src2) {
  return utf8ncasecmp(src1, src2, (size_t)-1);
}

/* ---- copying ---- */

char *utf8cpy(char *dst, const char *src) { return strcpy(dst, src); }

char *utf8cat(char *dst, const char *src) { return strcat(dst, src); }

/* Bytes of the whole code points at the start of src that fit in n. */
static size_t whole_prefix(const char *src, size_t n) {
  const u8 *s = (const u8 *)src;
  size_t pos = 0, k;
  while (pos < n && s[pos]) {
    k = step(s + pos, (size_t)-1);
    if (k > n - pos) break;
    pos += k;
  }
  return pos;
}

char *utf8ncpy(char *dst, const char *src, size_t n) {
  size_t k = whole_prefix(src, n);
  memcpy(dst, src, k);
  memset(dst + k, 0, n - k);
  return dst;
}

char *utf8ncat(char *dst, const char *src, size_t n) {
  size_t end = strlen(dst), k = whole_prefix(src, n);
  memcpy(dst + end, src, k);
  dst[end + k] = 0;
  return dst;
}

/* A heap copy of the first k bytes of src and a NUL. */
static char *dup_bytes(const char *src, size_t k, char *(*allocator)(char *, size_t),
                       char *user_data) {
  char *p = allocator ? allocator(user_data, k + 1) : (char *)malloc(k + 1);
  if (!p) return NULL;
  memcpy(p, src, k);
  p[k] = 0;
  return p;
}

char *utf8ndup_ex(const char *src, size_t n, char *(*allocator)(char *, size_t),
                  char *user_data) {
  return dup_bytes(src, strnlen(src, n), allocator, user_data);
}

char *utf8dup_ex(const char *src, char *(*allocator)(char *, size_t), char *user_data) {
  return dup_bytes(src, strlen(src), allocator, user_data);
}

char *utf8dup(const char *src) { return dup_bytes(src, strlen(src), NULL, NULL); }

char *utf8ndup(const char *src, size_t n) { return utf8ndup_ex(src, n, NULL, NULL); }

/* ---- searching ---- */

char *utf8chr(const char *src, int32_t chr) {
  char needle[5] = {0};
  if (chr == 0) return (char *)src + strlen(src);
  utf8catcodepoint(needle, chr, 4);
  return strstr(src, needle);
}

char *utf8rchr(const char *src, int chr) {
  char needle[5] = {0};
  const char *hit, *last = NULL;
  if (chr == 0) return (char *)src + strlen(src);
  utf8catcodepoint(needle, chr, 4);
  while ((hit = strstr(src, needle)) != NULL) {
    last = hit;
    src = hit + 1;
  }
  return (char *)last;
}

char *utf8str(const char *haystack, const char *needle) { return strstr(haystack, needle); }

char *utf8casestr(const char *haystack, const char *needle) {
  const u8 *h = (const u8 *)haystack;
  int32_t x, y;
  for (;;) {
    const u8 *p = h, *q = (const u8 *)needle;
    size_t kh;
    for (;;) {
      size_t kq = fold_key(q, (size_t)-1, &y);
      if (!kq) return (char *)h;
      kh = fold_key(p, (size_t)-1, &x);
      if (!kh || x != y) break;
      p += kh;
      q += kq;
    }
    kh = fold_key(h, (size_t)-1, &x);
    if (!kh) return NULL;
    h += kh;
  }
}

/* Whether the k bytes at s are one of the code points of set. */
static int in_set(const u8 *s, size_t k, const char *set) {
  const u8 *q = (const u8 *)set;
  while (*q) {
    size_t m = step(q, (size_t)-1);
    if (m == k && memcmp(s, q, k) == 0) return 1;
    q += m;
  }
  return 0;
}

char *utf8pbrk(const char *str, const char *accept) {
  const u8 *s = (const u8 *)str;
  while (*s) {
    size_t k = step(s, (size_t)-1);
    if (in_set(s, k, accept)) return (char *)s;
    s += k;
  }
  return NULL;
}

/* Code points at the start of src that are (want = 1) or are not (want = 0)
 * in set. */
static size_t span(const char *src, const char *set, int want) {
  const u8 *s = (const u8 *)src;
  size_t count = 0;
  while (*s) {
    size_t k = step(s, (size_t)-1);
    if (in_set(s, k, set) != want) break;
    s += k;
    count++;
  }
  return count;
}

size_t utf8spn(const char *src, const char *accept) { return span(src, accept, 1); }

size_t utf8cspn(const char *src, const char *reject) { return span(src, reject, 0); }
