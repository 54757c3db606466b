// The interpreter's byte string: a heap block holding a run of bytes of known
// length, always followed by a NUL. The content is normally UTF-8 but may hold
// NUL bytes. Only codepointCount, codepointAt, substringMB and cutMB count
// code points; everything else counts bytes. A string remembers when its
// bytes are known to be plain ASCII, whose code points are its bytes. A
// string without a block is "invalid": that is how a failed allocation or an
// assignment from a null text shows. Contents up to 15 bytes live in the
// string itself: c_str() of such a string changes when the string is moved.
#ifndef QUORVEL_BSTRING_H
#define QUORVEL_BSTRING_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

class BStringSumHelper;

class BString {
  // The conversion to a truth value returns a pointer to this member, so a
  // string can be tested in a condition without converting to a number.
  typedef void (BString::*BStringIfHelperType)() const;
  void BStringIfHelper() const {}

 public:
  // Longest content a string may hold; positions must fit an int.
  static constexpr unsigned int max_length = 0x7fffffefu;

  // Construction. A null text gives an invalid string; no argument gives a
  // valid empty string.
  BString() : buffer(local), capacity(sizeof local - 1), len(0), ascii(true) { local[0] = 0; }
  BString(const char *cstr);
  BString(const BString &str);
  BString(BString &&rval) { take(rval); }
  BString(BStringSumHelper &&rval);
  explicit BString(char c);
  explicit BString(unsigned char value, unsigned char base = 10);
  explicit BString(int value, unsigned char base = 10);
  explicit BString(unsigned int value, unsigned char base = 10);
  explicit BString(long value, unsigned char base = 10);
  explicit BString(unsigned long value, unsigned char base = 10);
  // Fixed point with the given number of decimals, right-aligned in a field
  // of decimals + 2 characters.
  explicit BString(float value, unsigned char decimals = 2);
  explicit BString(double value, unsigned char decimals = 2);
  ~BString() {
    if (buffer != local) free(buffer);
  }

  // Room for at least size content bytes; 1 on success, 0 on failure (the
  // string is unchanged then).
  unsigned char reserve(unsigned int size) {
    if (buffer && capacity >= size) return 1;
    return reserveMore(size);
  }
  // Reallocates the block for exactly size content bytes (rounded up to the
  // block granularity); 1 on success, 0 on failure.
  unsigned char changeBuffer(unsigned int size);
  void invalidate();

  // Inline accessors. c_str() is null for an invalid string.
  const char *c_str() const { return buffer; }
  unsigned int length() const { return len; }
  // Content bytes that fit before the block must grow (0 when invalid).
  unsigned int getCapacity() const { return capacity; }
  bool isValid() const { return buffer != nullptr; }
  // Writable view of the block for in-place work (case mapping, fills after
  // reserve); null for an invalid string. Pair with setLength.
  char *wbuffer() {
    ascii = false;
    return buffer;
  }
  // Sets the length after the caller wrote bytes into the block; the length
  // is clamped to the capacity and the NUL is written behind it.  all_ascii:
  // the caller wrote the whole content and every byte of it is below 0x80.
  void setLength(unsigned int n, bool all_ascii = false) {
    if (!buffer) return;
    len = n <= capacity ? n : capacity;
    buffer[len] = 0;
    ascii = all_ascii;
  }

  // Assignment. Copies reuse the block when it is large enough; moves reuse
  // it as well and otherwise take over the source's block.
  BString &operator=(const BString &rhs);
  BString &operator=(const char *cstr);
  BString &operator=(BString &&rval);
  BString &operator=(BStringSumHelper &&rval);
  void move(BString &rhs);
  // Replaces the content by n bytes of cstr; on failure the string becomes
  // invalid.
  BString &copy(const char *cstr, unsigned int n);

  // Appending; each returns 1 on success and 0 on failure, in which case the
  // string is unchanged. Integer forms append decimal digits (unsigned char
  // as a number 0..255); the char form appends the byte itself.
  unsigned char concat(const BString &str) {
    // A short piece that fits is copied here, without the calls.
    unsigned int n = str.len;
    if (n <= 8 && buffer && str.buffer && capacity - len >= n) {
      char *to = buffer + len;
      const char *from = str.buffer;
      for (unsigned int i = 0; i < n; i++) to[i] = from[i];
      to[n] = 0;
      len += n;
      ascii = ascii && str.ascii;
      return 1;
    }
    return concatString(str);
  }
  unsigned char concat(const char *cstr, unsigned int n);
  unsigned char concat(const char *cstr);
  unsigned char concat(char c);
  unsigned char concat(unsigned char num);
  unsigned char concat(int num);
  unsigned char concat(unsigned int num);
  unsigned char concat(long num);
  unsigned char concat(unsigned long num);
  unsigned char concat(float num);
  unsigned char concat(double num);

  BString &operator+=(const BString &rhs) { concat(rhs); return *this; }
  BString &operator+=(const char *cstr) { concat(cstr); return *this; }
  BString &operator+=(char c) { concat(c); return *this; }
  BString &operator+=(unsigned char num) { concat(num); return *this; }
  BString &operator+=(int num) { concat(num); return *this; }
  BString &operator+=(unsigned int num) { concat(num); return *this; }
  BString &operator+=(long num) { concat(num); return *this; }
  BString &operator+=(unsigned long num) { concat(num); return *this; }
  BString &operator+=(float num) { concat(num); return *this; }
  BString &operator+=(double num) { concat(num); return *this; }

  // Each + appends to the sum object in place and hands it on; a failed
  // append, an invalid right string or a null text makes the whole chain
  // invalid.
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, const BString &rhs);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, const char *cstr);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, char c);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned char num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, int num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned int num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, long num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, unsigned long num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, float num);
  friend BStringSumHelper &&operator+(const BStringSumHelper &lhs, double num);

  // True when the string is valid, also when it is empty.
  operator BStringIfHelperType() const { return buffer ? &BString::BStringIfHelper : 0; }

  // Comparison. compareTo orders by unsigned bytes; a string that is a
  // prefix of another sorts first. An invalid string reads as empty.
  int compareTo(const BString &s) const;
  bool equals(const BString &s) const;
  // Compares as NUL-terminated texts; an empty string equals null and "".
  bool equals(const char *cstr) const;
  bool operator==(const BString &rhs) const { return equals(rhs); }
  bool operator==(const char *cstr) const { return equals(cstr); }
  bool operator!=(const BString &rhs) const { return !equals(rhs); }
  bool operator!=(const char *cstr) const { return !equals(cstr); }
  bool operator<(const BString &rhs) const { return compareTo(rhs) < 0; }
  bool operator>(const BString &rhs) const { return compareTo(rhs) > 0; }
  bool operator<=(const BString &rhs) const { return compareTo(rhs) <= 0; }
  bool operator>=(const BString &rhs) const { return compareTo(rhs) >= 0; }
  bool equalsIgnoreCase(const BString &s) const;
  bool startsWith(const BString &prefix) const;
  bool startsWith(const BString &prefix, unsigned int offset) const;
  bool endsWith(const BString &suffix) const;

  // Byte access; out-of-range reads give 0, out-of-range writes are lost.
  char charAt(unsigned int index) const;
  void setCharAt(unsigned int index, char c);
  char operator[](unsigned int index) const;
  char &operator[](unsigned int index);
  // Copies up to bufsize - 1 bytes from index on into buf and adds a NUL.
  void getBytes(unsigned char *buf, unsigned int bufsize, unsigned int index = 0) const;
  void toCharArray(char *buf, unsigned int bufsize, unsigned int index = 0) const {
    getBytes((unsigned char *)buf, bufsize, index);
  }

  // Search; byte positions, -1 when not found.
  int indexOf(char ch) const;
  int indexOf(char ch, unsigned int fromIndex) const;
  int indexOf(const BString &str) const;
  int indexOf(const BString &str, unsigned int fromIndex) const;
  int lastIndexOf(char ch) const;
  // Last position below fromIndex.
  int lastIndexOf(char ch, unsigned int fromIndex) const;
  int lastIndexOf(const BString &str) const;
  // Last occurrence starting at or before fromIndex.
  int lastIndexOf(const BString &str, unsigned int fromIndex) const;

  // Bytes [min(a,b), min(len, max(a,b))).
  BString substring(unsigned int beginIndex) const { return substring(beginIndex, len); }
  BString substring(unsigned int beginIndex, unsigned int endIndex) const;
  // The same on code-point indexes.
  BString substringMB(unsigned int beginIndex, unsigned int endIndex) const;
  // What substring and substringMB give, cut from this string in place; an
  // invalid string becomes a valid empty one, as their results are.
  void cut(unsigned int beginIndex, unsigned int endIndex);
  void cutMB(unsigned int beginIndex, unsigned int endIndex);
  // The code point after skipping index code points; 0 past the end.
  int codepointAt(unsigned int index) const;
  // The number of code points, a NUL byte one of them.
  unsigned int codepointCount() const { return ascii ? len : countCodepoints(); }

  // Modification in place.
  void replace(char find, char replace);
  void replace(const BString &find, const BString &replace);
  void remove(unsigned int index);
  void remove(unsigned int index, unsigned int count);
  void toLowerCase();
  void toUpperCase();
  void trim();

  // Conversion: atol and atof of the text; 0 for an invalid string.
  long toInt() const;
  float toFloat() const;

 protected:
  char *buffer;           // null when invalid; local or a heap block
  unsigned int capacity;  // content bytes that fit before the NUL
  unsigned int len;       // content bytes
  // The block of contents up to 15 bytes, inside the string itself, so
  // that short strings (most of a program's) cost no allocation.  A string
  // moves out of it when it grows and never back.
  char local[16];
  // True when every content byte is known to be below 0x80; false when
  // that is not known.  Found out by countCodepoints, kept by the operations
  // that can tell.
  mutable bool ascii;

  void init() {
    buffer = nullptr;
    capacity = 0;
    len = 0;
    ascii = true;
  }
  // Takes over the block of src, which becomes invalid; this string holds
  // no block of its own.
  void take(BString &src) {
    if (src.buffer == src.local) {
      memcpy(local, src.local, sizeof local);
      buffer = local;
    } else {
      buffer = src.buffer;
    }
    capacity = src.capacity;
    len = src.len;
    ascii = src.ascii;
    src.init();
  }
  // The bytes of the code points [left, right), left <= right: false when
  // left lies at or past the end.
  bool spanMB(unsigned int left, unsigned int right, const char *&start, unsigned int &n) const;
  // Grows to hold size content bytes, rounding up generously so that
  // repeated appends take amortised constant time.
  unsigned char growFor(unsigned int size);
  unsigned char appendNumber(const char *text);
  unsigned char concatString(const BString &str);
  unsigned char reserveMore(unsigned int size);
  unsigned int countCodepoints() const;
};

// The left operand of a + chain: the first + copies its left operand into
// one of these, every further + appends to it in place.
class BStringSumHelper : public BString {
 public:
  BStringSumHelper(const BString &s) : BString(s) {}
  BStringSumHelper(const char *p) : BString(p) {}
  BStringSumHelper(char c) : BString(c) {}
  BStringSumHelper(unsigned char num) : BString(num) {}
  BStringSumHelper(int num) : BString(num) {}
  BStringSumHelper(unsigned int num) : BString(num) {}
  BStringSumHelper(long num) : BString(num) {}
  BStringSumHelper(unsigned long num) : BString(num) {}
  BStringSumHelper(float num) : BString(num) {}
  BStringSumHelper(double num) : BString(num) {}
};

#endif
