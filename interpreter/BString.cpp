/*
 * Implements the byte string on fields that must agree: buffer, capacity and len, a NUL at
 * buffer[len], and a flag for content known to be plain ASCII. The block is sized by changeBuffer,
 * which picks the inline array or the heap; copy replaces content and concat appends on top of it.
 * Both clear the flag when they take in raw bytes, so a caller that knows better works the flag
 * out first and sets it again afterwards. A call that may reallocate makes pointers into the old
 * block stale.
 */
#include "BString.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "numtext.h"
#include "utf8.h"

// Target of writable out-of-range indexing; reset on every such access.
static char scratch_byte;

static inline bool is_blank(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
static inline unsigned char lower_byte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
static inline unsigned char upper_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// Whether p points into the block [b, b + size).
static inline bool points_into(const char *p, const char *b, size_t size) {
  // Compared as integers, because ordering pointers into unrelated blocks with < has no specified
  // result.
  uintptr_t x = (uintptr_t)p, lo = (uintptr_t)b;
  return b && x >= lo && x < lo + size;
}

// First position >= from where needle lies wholly inside [from, end) of hay;
// -1 when there is none.
static long find_bytes(const char *hay, size_t from, size_t end, const char *needle,
                       size_t nlen) {
  // Once from <= end holds, end - from cannot wrap around, so the order of the tests matters. An
  // empty needle is found at from.
  if (from > end || nlen > end - from) return -1;
  const void *hit = memmem(hay + from, end - from, needle, nlen);
  return hit ? (long)((const char *)hit - hay) : -1;
}

// Bytes of the code point at p, with the short way for ASCII.
static inline size_t code_point_size(const char *p) {
  return (unsigned char)*p < 0x80 ? 1 : utf8codepointcalcsize(p);
}

/* ---- construction ---- */

BString::BString(const char *cstr) {
  init();
  if (cstr) copy(cstr, (unsigned int)strlen(cstr));
}

BString::BString(const BString &value) {
  // The fields must be set first: the assignment reads buffer and could otherwise free an
  // indeterminate pointer.
  init();
  *this = value;
}

BString::BString(BStringSumHelper &&rval) : BString(static_cast<BString &&>(rval)) {}

BString::BString(char c) {
  init();
  if (changeBuffer(1)) {
    buffer[0] = c;
    buffer[1] = 0;
    len = 1;
    ascii = (unsigned char)c < 0x80;
  }
}

BString::BString(unsigned char value, unsigned char base) {
  char buf[NUMTEXT_INT_SIZE];
  init();
  *this = utoa(value, buf, base);
}

BString::BString(int value, unsigned char base) {
  char buf[NUMTEXT_INT_SIZE];
  init();
  *this = itoa(value, buf, base);
}

BString::BString(unsigned int value, unsigned char base) {
  char buf[NUMTEXT_INT_SIZE];
  init();
  *this = utoa(value, buf, base);
}

BString::BString(long value, unsigned char base) {
  char buf[NUMTEXT_INT_SIZE];
  init();
  *this = ltoa(value, buf, base);
}

BString::BString(unsigned long value, unsigned char base) {
  char buf[NUMTEXT_INT_SIZE];
  init();
  *this = ultoa(value, buf, base);
}

BString::BString(float value, unsigned char decimals) : BString((double)value, decimals) {}

BString::BString(double value, unsigned char decimals) {
  char buf[NUMTEXT_FIXED_SIZE];
  init();
  fixed_to_text(value, decimals + 2, decimals, buf, sizeof buf);
  *this = buf;
}

/* ---- capacity ---- */

void BString::invalidate() {
  if (buffer != local) free(buffer);
  init();
}

unsigned char BString::reserveMore(unsigned int size) {
  if (!changeBuffer(size)) return 0;
  if (len == 0) buffer[0] = 0;
  return 1;
}

// Resizes both ways: growing keeps the content, shrinking below len cuts it off. On failure the
// old block stays in use, as realloc leaves it alone when it returns null.
unsigned char BString::changeBuffer(unsigned int size) {
  if (size > max_length) return 0;
  // Blocks come in multiples of 16 bytes: capacity has its low bits set.
  unsigned int newcap = size | 15;
  // Sizes 0 to 15 round to 15, and 16 to 31 round to 31. A heap block asked for 15 or less stays
  // on the heap and is only resized.
  if (newcap == sizeof local - 1 && (!buffer || buffer == local)) {
    if (!buffer) {
      memset(local, 0, sizeof local);
      buffer = local;
    }
    capacity = newcap;
    return 1;
  }
  size_t oldsize = buffer ? (size_t)capacity + 1 : 0;
  size_t newsize = (size_t)newcap + 1;
  char *nb;
  if (buffer == local) {
    // The inline array cannot go to realloc, so its 16 bytes are copied by hand; oldsize is 16
    // here, and the zeroing below starts right behind them.
    nb = (char *)malloc(newsize);
    if (!nb) return 0;
    memcpy(nb, local, sizeof local);
  } else {
    nb = (char *)realloc(buffer, newsize);
    if (!nb) return 0;
  }
  // Zeroes just the bytes gained, so that a length raised later with setLength does not expose
  // indeterminate memory.
  if (newsize > oldsize) memset(nb + oldsize, 0, newsize - oldsize);
  buffer = nb;
  capacity = newcap;
  if (len > capacity) {
    len = capacity;
    buffer[len] = 0;
  }
  return 1;
}

// Appending one byte to a full inline string asks for size 16: capacity 15 gives 15 + 7 = 22,
// which changeBuffer rounds up to 31.
unsigned char BString::growFor(unsigned int size) {
  if (buffer && capacity >= size) return 1;
  if (size > max_length) return 0;
  // Growing by half the capacity at least keeps repeated appends linear.
  uint64_t target = size;
  if (buffer) {
    uint64_t grown = (uint64_t)capacity + capacity / 2;
    if (grown > target) target = grown < max_length ? grown : max_length;
  }
  if (changeBuffer((unsigned int)target)) return 1;
  // If the generous request fails, the exact size is still tried before giving up.
  return target > size && changeBuffer(size);
}

/* ---- assignment ---- */

BString &BString::copy(const char *cstr, unsigned int n) {
  // A null source with a length makes the string invalid; with n 0 it gives a valid empty string.
  if (!cstr && n) {
    invalidate();
    return *this;
  }
  // The source may lie inside this string's own block.
  bool self = points_into(cstr, buffer, buffer ? (size_t)capacity + 1 : 0);
  size_t off = self ? (size_t)(cstr - buffer) : 0;
  // reserve may move the block but keeps its bytes, so the offset saved above finds the source
  // again. On failure the old content is given up.
  if (!reserve(n)) {
    invalidate();
    return *this;
  }
  if (self) cstr = buffer + off;
  // Source and target overlap when cut passes a part of this string, hence memmove.
  if (n) memmove(buffer, cstr, n);
  len = n;
  buffer[len] = 0;
  // The bytes are not scanned, so only empty content counts as ASCII here.
  ascii = n == 0;
  return *this;
}

BString &BString::operator=(const BString &rhs) {
  if (this == &rhs) return *this;
  if (!rhs.buffer)
    invalidate();
  else if (copy(rhs.buffer, rhs.len).buffer)
    ascii = rhs.ascii;
  return *this;
}

BString &BString::operator=(const char *cstr) {
  if (cstr)
    copy(cstr, (unsigned int)strlen(cstr));
  else
    invalidate();
  return *this;
}

// A valid rhs ends up in one of two states: valid and empty when its bytes fitted into this block,
// invalid when its block was taken over.
void BString::move(BString &rhs) {
  if (&rhs == this) return;
  // An invalid source (a failed + chain) must stay visible as invalid.
  if (!rhs.buffer) {
    invalidate();
    return;
  }
  if (buffer && capacity >= rhs.len) {
    memcpy(buffer, rhs.buffer, rhs.len);
    len = rhs.len;
    buffer[len] = 0;
    ascii = rhs.ascii;
    rhs.len = 0;
    rhs.buffer[0] = 0;
    return;
  }
  if (buffer != local) free(buffer);
  take(rhs);
}

BString &BString::operator=(BString &&rval) {
  move(rval);
  return *this;
}

BString &BString::operator=(BStringSumHelper &&rval) {
  move(rval);
  return *this;
}

/* ---- concatenation ---- */

unsigned char BString::concat(const char *cstr, unsigned int n) {
  if (!cstr) return 0;
  if (n == 0) return 1;
  // Written as a subtraction because len + n could wrap around; len never exceeds max_length.
  if (n > max_length - len) return 0;
  unsigned int newlen = len + n;
  if (!buffer || newlen > capacity) {
    // When a string is appended to itself, growing may move the block under cstr, so its offset is
    // kept. Without growth cstr stays valid.
    bool self = points_into(cstr, buffer, buffer ? (size_t)capacity + 1 : 0);
    size_t off = self ? (size_t)(cstr - buffer) : 0;
    if (!growFor(newlen)) return 0;
    if (self) cstr = buffer + off;
  }
  memmove(buffer + len, cstr, n);
  len = newlen;
  buffer[len] = 0;
  ascii = false;
  return 1;
}

unsigned char BString::concatString(const BString &s) {
  if (!s.buffer) return 0;
  // Worked out before the append, because concat clears the flag and s may be this very string.
  bool both = ascii && s.ascii;
  if (!concat(s.buffer, s.len)) return 0;
  ascii = both;
  return 1;
}

unsigned char BString::concat(const char *cstr) {
  if (!cstr) return 0;
  return concat(cstr, (unsigned int)strlen(cstr));
}

unsigned char BString::concat(char c) {
  bool both = ascii && (unsigned char)c < 0x80;
  if (buffer && len < capacity) {
    buffer[len++] = c;
    buffer[len] = 0;
  } else if (!concat(&c, 1)) {
    return 0;
  }
  ascii = both;
  return 1;
}

unsigned char BString::appendNumber(const char *text) {
  return concat(text, (unsigned int)strlen(text));
}

unsigned char BString::concat(unsigned char num) {
  char buf[NUMTEXT_INT_SIZE];
  return appendNumber(utoa(num, buf, 10));
}

unsigned char BString::concat(int num) {
  char buf[NUMTEXT_INT_SIZE];
  return appendNumber(itoa(num, buf, 10));
}

unsigned char BString::concat(unsigned int num) {
  char buf[NUMTEXT_INT_SIZE];
  return appendNumber(utoa(num, buf, 10));
}

unsigned char BString::concat(long num) {
  char buf[NUMTEXT_INT_SIZE];
  return appendNumber(ltoa(num, buf, 10));
}

unsigned char BString::concat(unsigned long num) {
  char buf[NUMTEXT_INT_SIZE];
  return appendNumber(ultoa(num, buf, 10));
}

unsigned char BString::concat(float num) { return concat((double)num); }

unsigned char BString::concat(double num) {
  char buf[NUMTEXT_FIXED_SIZE];
  // Width 4 with 2 decimals is also the constructor's default field, so appending 1.5 and
  // constructing from 1.5 write the same text.
  fixed_to_text(num, 4, 2, buf, sizeof buf);
  return appendNumber(buf);
}

// A sum that has become invalid stays invalid for the rest of the chain.
template <typename T>
static BStringSumHelper &&sum_append(const BStringSumHelper &lhs, const T &rhs) {
  // The parameter is const so that temporaries and converted left operands can bind to it, yet the
  // chain appends in place. The reference returned is to that same object, often a temporary that
  // dies with the full expression, so the sum must be stored in a BString and not kept as a
  // reference.
  BStringSumHelper &a = const_cast<BStringSumHelper &>(lhs);
  // Validity is tested first: concat on an invalid string would start a new block, and a failed
  // chain would then look like a good one holding only its tail.
  if (!a.isValid() || !a.concat(rhs)) a.invalidate();
  return std::move(a);
}

BStringSumHelper &&operator+(const BStringSumHelper &lhs, const BString &rhs) {
  return sum_append(lhs, rhs);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, const char *cstr) {
  BStringSumHelper &a = const_cast<BStringSumHelper &>(lhs);
  if (!a.isValid() || !a.concat(cstr)) a.invalidate();
  return std::move(a);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, char c) { return sum_append(lhs, c); }
BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned char num) {
  return sum_append(lhs, num);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, int num) { return sum_append(lhs, num); }
BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned int num) {
  return sum_append(lhs, num);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, long num) {
  return sum_append(lhs, num);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned long num) {
  return sum_append(lhs, num);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, float num) {
  return sum_append(lhs, num);
}
BStringSumHelper &&operator+(const BStringSumHelper &lhs, double num) {
  return sum_append(lhs, num);
}

/* ---- comparison ---- */

int BString::compareTo(const BString &s) const {
  unsigned int common = len < s.len ? len : s.len;
  if (common) {
    int r = memcmp(buffer, s.buffer, common);
    if (r) return r;
  }
  if (len == s.len) return 0;
  // The common part is equal: the shorter string sorts first.
  if (len > s.len) {
    // The result is the first extra byte, with 1 standing in for a NUL so that different lengths
    // never compare equal: "abc" against "ab" gives 99, the code of c.
    unsigned char c = (unsigned char)buffer[s.len];
    return c ? c : 1;
  }
  unsigned char c = (unsigned char)s.buffer[len];
  return c ? -(int)c : -1;
}

bool BString::equals(const BString &s2) const {
  return len == s2.len && (len == 0 || memcmp(buffer, s2.buffer, len) == 0);
}

bool BString::equals(const char *cstr) const {
  if (len == 0) return !cstr || !*cstr;
  // A null text matches content that begins with a NUL. The strcmp below stops at the first NUL
  // too, so the bytes a, b, NUL, c equal "ab".
  if (!cstr) return buffer[0] == 0;
  return strcmp(buffer, cstr) == 0;
}

bool BString::equalsIgnoreCase(const BString &s2) const {
  if (this == &s2) return true;
  if (len != s2.len) return false;
  for (unsigned int i = 0; i < len; i++)
    if (lower_byte((unsigned char)buffer[i]) != lower_byte((unsigned char)s2.buffer[i]))
      return false;
  return true;
}

bool BString::startsWith(const BString &s2) const {
  if (!buffer || !s2.buffer || len < s2.len) return false;
  return memcmp(buffer, s2.buffer, s2.len) == 0;
}

bool BString::startsWith(const BString &s2, unsigned int offset) const {
  if (!buffer || !s2.buffer || offset > len || s2.len > len - offset) return false;
  return memcmp(buffer + offset, s2.buffer, s2.len) == 0;
}

bool BString::endsWith(const BString &s2) const {
  if (!buffer || !s2.buffer || len < s2.len) return false;
  return memcmp(buffer + len - s2.len, s2.buffer, s2.len) == 0;
}

/* ---- byte access ---- */

char BString::charAt(unsigned int index) const { return index < len ? buffer[index] : 0; }

char BString::operator[](unsigned int index) const { return index < len ? buffer[index] : 0; }

char &BString::operator[](unsigned int index) {
  // The caller may store any byte through the reference, so the flag is dropped even if it only
  // reads.
  ascii = false;
  if (index >= len) {
    scratch_byte = 0;
    return scratch_byte;
  }
  return buffer[index];
}

void BString::setCharAt(unsigned int index, char c) {
  if (index >= len) return;
  buffer[index] = c;
  if ((unsigned char)c >= 0x80) ascii = false;
}

void BString::getBytes(unsigned char *buf, unsigned int bufsize, unsigned int index) const {
  if (!buf || !bufsize) return;
  if (index >= len) {
    buf[0] = 0;
    return;
  }
  unsigned int n = bufsize - 1;
  if (n > len - index) n = len - index;
  memcpy(buf, buffer + index, n);
  buf[n] = 0;
}

/* ---- search ---- */

int BString::indexOf(char c) const { return indexOf(c, 0); }

int BString::indexOf(char ch, unsigned int fromIndex) const {
  if (fromIndex >= len) return -1;
  const char *hit = (const char *)memchr(buffer + fromIndex, ch, len - fromIndex);
  return hit ? (int)(hit - buffer) : -1;
}

int BString::indexOf(const BString &s2) const { return indexOf(s2, 0); }

int BString::indexOf(const BString &s2, unsigned int fromIndex) const {
  if (fromIndex >= len) return -1;
  return (int)find_bytes(buffer, fromIndex, len, s2.buffer ? s2.buffer : "", s2.len);
}

int BString::lastIndexOf(char theChar) const { return lastIndexOf(theChar, len); }

int BString::lastIndexOf(char ch, unsigned int fromIndex) const {
  // fromIndex is an exclusive bound here: len covers the whole string and 0 leaves nothing to
  // search.
  if (fromIndex > len || fromIndex == 0) return -1;
  const char *hit = (const char *)memrchr(buffer, ch, fromIndex);
  return hit ? (int)(hit - buffer) : -1;
}

int BString::lastIndexOf(const BString &s2) const {
  if (s2.len > len) return -1;
  return lastIndexOf(s2, len - s2.len);
}

// Occurrences are looked for in the text up to the first NUL only.
int BString::lastIndexOf(const BString &s2, unsigned int fromIndex) const {
  if (s2.len == 0 || len == 0 || s2.len > len) return -1;
  size_t text = strnlen(buffer, len);
  if (s2.len > text) return -1;
  size_t start = fromIndex < len - 1 ? fromIndex : len - 1;
  // Keeps a match from running past the text: looking for "ab" in "abcab" from 4 lowers start to
  // 3, where the first probe hits.
  if (start > text - s2.len) start = text - s2.len;
  // Candidates are the positions of the first byte, walked from the right.
  for (size_t end = start + 1; end > 0;) {
    const char *hit = (const char *)memrchr(buffer, s2.buffer[0], end);
    if (!hit) return -1;
    size_t pos = (size_t)(hit - buffer);
    if (memcmp(hit, s2.buffer, s2.len) == 0) return (int)pos;
    end = pos;
  }
  return -1;
}

/* ---- substrings and code points ---- */

BString BString::substring(unsigned int left, unsigned int right) const {
  if (left > right) std::swap(left, right);
  BString out((const char *)nullptr);
  if (left >= len) {
    out.copy("", 0);
    return out;
  }
  if (right > len) right = len;
  if (out.copy(buffer + left, right - left)) out.ascii = ascii;
  return out;
}

void BString::cut(unsigned int left, unsigned int right) {
  if (left > right) std::swap(left, right);
  if (left >= len) {
    copy("", 0);
    return;
  }
  if (right > len) right = len;
  // Part of a plain ASCII string is plain too, so the flag is carried over copy, which clears it.
  bool was = ascii;
  copy(buffer + left, right - left);
  ascii = was;
}

bool BString::spanMB(unsigned int left, unsigned int right, const char *&start,
                     unsigned int &n) const {
  // In plain ASCII, code points and bytes have the same positions, so no walk is needed. left <=
  // right and left < len keep the subtraction from wrapping.
  if (ascii) {
    if (left >= len) return false;
    start = buffer + left;
    n = (right < len ? right : len) - left;
    return true;
  }
  const char *p = buffer ? buffer : "", *end = p + len;
  unsigned int i;
  // A NUL byte is a code point of its own; no step runs past the end, as
  // the block ends in a NUL.
  for (i = 0; i < left && p < end; i++) p += code_point_size(p);
  if (p >= end) return false;
  start = p;
  // i goes on from left. For a one-byte, a two-byte and a one-byte character with left 1 and right
  // 2, start is byte 1 and n is 2.
  for (; i < right && p < end; i++) p += code_point_size(p);
  n = (unsigned int)(p - start);
  return true;
}

BString BString::substringMB(unsigned int left, unsigned int right) const {
  if (left > right) std::swap(left, right);
  BString out;
  const char *start;
  unsigned int n;
  if (spanMB(left, right, start, n) && out.copy(start, n)) out.ascii = ascii;
  return out;
}

void BString::cutMB(unsigned int left, unsigned int right) {
  if (left > right) std::swap(left, right);
  const char *start = "";
  unsigned int n = 0;
  // The result can be ignored: when left lies past the end, start and n keep their initial values
  // and copy makes the string empty.
  spanMB(left, right, start, n);
  bool was = ascii;
  copy(start, n);
  ascii = was;
}

// Skips the ASCII head in large steps and leaves the rest to utf8nlen_all. A fully plain string
// sets the mutable flag, so that the next codepointCount answers with len at once.
unsigned int BString::countCodepoints() const {
  const unsigned char *p = (const unsigned char *)buffer;
  if (!p) return 0;
  unsigned int n = len, i = 0;
  // Plain ASCII has as many code points as bytes: 64 and then 16 bytes at
  // a time while none has its top bit set, the last 16 read overlapping.
#ifdef __SSE2__
  if (n >= 16) {
    for (; i + 64 <= n; i += 64) {
      __m128i a = _mm_or_si128(_mm_loadu_si128((const __m128i *)(p + i)),
                               _mm_loadu_si128((const __m128i *)(p + i + 16)));
      __m128i b = _mm_or_si128(_mm_loadu_si128((const __m128i *)(p + i + 32)),
                               _mm_loadu_si128((const __m128i *)(p + i + 48)));
      if (_mm_movemask_epi8(_mm_or_si128(a, b))) break;
    }
    for (; i + 16 <= n; i += 16)
      if (_mm_movemask_epi8(_mm_loadu_si128((const __m128i *)(p + i)))) break;
    // Fewer than 16 bytes remain, so the last 16 of the string are tested, some for a second time:
    // with n 40, i stops at 32 and bytes 24 to 39 are read. If the loop above stopped at a top
    // bit, i + 16 > n is false.
    if (i + 16 > n && !_mm_movemask_epi8(_mm_loadu_si128((const __m128i *)(p + n - 16)))) {
      ascii = true;
      return n;
    }
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && p[i] < 0x80) i++;
  if (i == n) {
    ascii = true;
    return i;
  }
  return i + (unsigned int)utf8nlen_all((const char *)p + i, n - i);
}

int BString::codepointAt(unsigned int index) const {
  const char *p = buffer;
  if (!p) return 0;
  if (ascii) return index < len ? p[index] : 0;
  const char *end = p + len;
  for (unsigned int i = 0; i < index && p < end; i++) p += code_point_size(p);
  int32_t cp = 0;
  if (p < end) utf8codepoint(p, &cp);
  return cp;
}

/* ---- modification ---- */

void BString::replace(char find, char replace) {
  if ((unsigned char)replace >= 0x80) ascii = false;
  for (char *p = buffer, *end = buffer + len; p && p < end; p++)
    if (*p == find) *p = replace;
}

void BString::replace(const BString &find, const BString &with) {
  if (len == 0 || find.len == 0) return;
  // Work on copies when an argument is this string itself.
  if (&find == this || &with == this) {
    BString f(find), w(with);
    // If a copy could not be made, the string stays as it was.
    if (!f || !w) return;
    replace(f, w);
    return;
  }
  if (!with.ascii) ascii = false;
  const char *wtext = with.buffer ? with.buffer : "";
  const unsigned int flen = find.len, wlen = with.len;
  // Only the text up to the first NUL is searched.
  const size_t text = strnlen(buffer, len);
  long q;

  if (wlen == flen) {
    size_t from = 0;
    // The search resumes behind the inserted text, so a replacement that itself contains find is
    // not replaced again.
    while ((q = find_bytes(buffer, from, text, find.buffer, flen)) >= 0) {
      memcpy(buffer + q, wtext, wlen);
      from = (size_t)q + wlen;
    }
    return;
  }

  if (wlen < flen) {
    // r reads and w writes, never ahead of r. Replacing "--" by "+" in "a--b" writes a and +, then
    // moves b from 3 to 2, giving length 3.
    size_t r = 0, w = 0;
    while ((q = find_bytes(buffer, r, text, find.buffer, flen)) >= 0) {
      memmove(buffer + w, buffer + r, (size_t)q - r);
      w += (size_t)q - r;
      memcpy(buffer + w, wtext, wlen);
      w += wlen;
      r = (size_t)q + flen;
    }
    if (r == 0) return;
    memmove(buffer + w, buffer + r, len - r);
    len = (unsigned int)(w + (len - r));
    buffer[len] = 0;
    return;
  }

  // Growing: count, make room, move the old text to the end of the new
  // length and rebuild it from the front. The write position never passes
  // the read position, so each occurrence is read before it is overwritten.
  size_t count = 0;
  for (size_t from = 0; (q = find_bytes(buffer, from, text, find.buffer, flen)) >= 0;
       from = (size_t)q + flen)
    count++;
  if (count == 0) return;
  // Summed in 64 bits so that the limit test sees the true length. Replacing "," by ", " in
  // "a,b,c" gives 5 + 2 = 7 and a shift of 2.
  uint64_t newlen = (uint64_t)len + (uint64_t)count * (wlen - flen);
  if (newlen > max_length) return;
  if (newlen > capacity && !changeBuffer((unsigned int)newlen)) return;
  size_t shift = (size_t)(newlen - len);
  memmove(buffer + shift, buffer, len);
  size_t r = shift, w = 0;
  while ((q = find_bytes(buffer, r, shift + text, find.buffer, flen)) >= 0) {
    memmove(buffer + w, buffer + r, (size_t)q - r);
    w += (size_t)q - r;
    memcpy(buffer + w, wtext, wlen);
    w += wlen;
    r = (size_t)q + flen;
  }
  // Each occurrence closes the gap between w and r by wlen - flen, so after the last one they meet
  // and the tail is already in place.
  len = (unsigned int)newlen;
  buffer[len] = 0;
}

void BString::remove(unsigned int index) {
  if (index < len) {
    len = index;
    buffer[len] = 0;
  }
}

void BString::remove(unsigned int index, unsigned int count) {
  if (count == 0 || index >= len) return;
  if (count > len - index) count = len - index;
  memmove(buffer + index, buffer + index + count, len - index - count);
  len -= count;
  buffer[len] = 0;
}

void BString::toLowerCase() {
  // Only ASCII letters change, and into other ASCII letters, so multi-byte characters stay whole
  // and the flag stays right.
  for (unsigned int i = 0; i < len; i++) buffer[i] = (char)lower_byte((unsigned char)buffer[i]);
}

void BString::toUpperCase() {
  for (unsigned int i = 0; i < len; i++) buffer[i] = (char)upper_byte((unsigned char)buffer[i]);
}

void BString::trim() {
  if (!buffer || len == 0) return;
  unsigned int begin = 0, end = len;
  while (begin < end && is_blank((unsigned char)buffer[begin])) begin++;
  while (end > begin && is_blank((unsigned char)buffer[end - 1])) end--;
  // Two blanks, "ab" and one blank give begin 2 and end 4, so two bytes move to the front. In an
  // all-blank string begin reaches end, which leaves it valid and empty.
  len = end - begin;
  if (begin) memmove(buffer, buffer + begin, len);
  buffer[len] = 0;
}

/* ---- conversion ---- */

long BString::toInt() const { return buffer ? atol(buffer) : 0; }

float BString::toFloat() const { return buffer ? (float)atof(buffer) : 0.0f; }
