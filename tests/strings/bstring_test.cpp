// The byte string: blocks, assignment, appending, comparison, search,
// substrings, replacement and conversion.
#include "BString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The content as a std::string, embedded NULs included.
std::string bytes(const BString &s) { return s.c_str() ? std::string(s.c_str(), s.length()) : ""; }

// Passes the length explicitly through copy(), so a NUL inside b stays part of the content. The
// constructor from a C string would end the text at the first NUL.
BString make(const std::string &b) {
  BString s;
  s.copy(b.data(), (unsigned int)b.size());
  return s;
}

// Gives the invalid state: c_str() is null, length() is 0 and the truth test fails. The const
// return type keeps the result from binding to a BString && overload, so passing it on exercises
// the const BString & path.
const BString invalid_string() { return BString((const char *)nullptr); }

TEST(BString, BlocksComeInSixteenByteSteps) {
  struct {
    // The capacity leaves out the terminator, so the block is one byte larger and that total is a
    // multiple of 16. Length 16 needs 17 bytes, which rounds up to 32 and gives capacity 31;
    // length 100 needs 101, rounds to 112 and gives 111.
    unsigned int n, capacity;
  } cases[] = {{0, 15}, {1, 15}, {15, 15}, {16, 31}, {31, 31}, {32, 47}, {100, 111}};
  for (auto &c : cases) {
    BString s(std::string(c.n, 'x').c_str());
    EXPECT_EQ(c.n, s.length());
    EXPECT_EQ(c.capacity, s.getCapacity()) << c.n;
    EXPECT_EQ(0, s.c_str()[s.length()]);
  }
}

TEST(BString, ValidityAndTheTruthTest) {
  BString empty("");
  // The truth test asks whether the string is valid, not whether it has content: an empty string
  // still owns a 15-byte capacity and tests true.
  EXPECT_TRUE(empty);
  EXPECT_EQ(15u, empty.getCapacity());
  BString none((const char *)nullptr);
  EXPECT_FALSE(none);
  EXPECT_EQ(0u, none.length());
  EXPECT_EQ(nullptr, none.c_str());
  BString s("abc");
  // Assigning a null pointer drops the string into the invalid state. It still compares equal to
  // an empty string, so equality can't tell the two apart; only the truth test can.
  s = (const char *)nullptr;
  EXPECT_FALSE(s);
  EXPECT_TRUE(s == "");
  EXPECT_TRUE(s.equals(BString("")));
  BString copy(none);
  EXPECT_FALSE(copy);
  // Invalidity is not permanent. Assigning real text makes the same object usable again.
  s = "back";
  EXPECT_TRUE(s);
  EXPECT_EQ("back", bytes(s));
}

TEST(BString, OneByteConstructorKeepsANul) {
  BString z('\0');
  EXPECT_EQ(1u, z.length());
  EXPECT_EQ(15u, z.getCapacity());
  // The BString overload compares lengths first, 1 against 0, while the C string overload on the
  // next line sees a NUL at once and takes both sides as empty text.
  EXPECT_FALSE(z.equals(BString("")));  // lengths differ
  EXPECT_TRUE(z.equals(""));            // NUL-terminated comparison
  EXPECT_EQ("A", bytes(BString('A')));
}

TEST(BString, NumberConstructors) {
  // For integers the second argument is a radix; for floating-point values it is the number of
  // decimals. A radix outside 2 to 16 gives an empty string, not an invalid one or a decimal
  // fallback.
  EXPECT_EQ("-ff", bytes(BString(-255, 16)));
  EXPECT_EQ(std::string(32, '1'), bytes(BString(4294967295u, 2)));
  EXPECT_EQ("", bytes(BString(5, 1)));
  EXPECT_EQ("", bytes(BString(5, 17)));
  // An unsigned char is treated as a number and becomes three digits, unlike a plain char, which
  // becomes one byte of content.
  EXPECT_EQ("200", bytes(BString((unsigned char)200)));
  // The smallest 64-bit value is written as a subtraction because its positive counterpart doesn't
  // fit a long literal. Its magnitude can't be had by negating it as a long either, which is what
  // makes it the edge case.
  EXPECT_EQ("-9223372036854775808", bytes(BString(-9223372036854775807L - 1)));
  EXPECT_EQ(std::string(64, '1'), bytes(BString(~0ul, 2)));
  // 2.5 rounds up to 3, and the result is padded to two characters, hence the leading space.
  EXPECT_EQ(" 3", bytes(BString(2.5, 0)));
  EXPECT_EQ("-1.3", bytes(BString(-1.25, 1)));
  EXPECT_EQ("0.50", bytes(BString(0.5f)));
  EXPECT_EQ("nan", bytes(BString(NAN, 3)));
  // The largest double has 309 digits before the point; the point and the two default decimals add
  // 3, so the text is 312 bytes long.
  EXPECT_EQ(309u + 3, BString(1.7976931348623157e308).length());
}

TEST(BString, CopyAndMoveKeepOwnership) {
  BString a("hello");
  BString b(a);
  // Writing to the copy must leave the original alone, which holds only if the two strings own
  // separate blocks.
  b.setCharAt(0, 'j');
  EXPECT_EQ("hello", bytes(a));
  EXPECT_EQ("jello", bytes(b));

  // The cast does what std::move does. Afterwards the source of this move construction is invalid,
  // having given up its content.
  BString c(static_cast<BString &&>(a));
  EXPECT_FALSE(a);
  EXPECT_EQ("hello", bytes(c));

  // A destination whose block is large enough keeps it; the source keeps its
  // own block with length 0.
  BString big(std::string(40, 'x').c_str());
  // The address identifies the block. Comparing it before and after an operation shows whether the
  // block was reused, handed over or replaced.
  const char *block = big.c_str();
  BString src("short");
  big = static_cast<BString &&>(src);
  EXPECT_EQ(block, big.c_str());
  EXPECT_EQ("short", bytes(big));
  EXPECT_TRUE(src);
  EXPECT_EQ(0u, src.length());
  EXPECT_EQ(0, src.c_str()[0]);

  // Otherwise the block is handed over.
  BString small("a");
  BString large(std::string(40, 'y').c_str());
  const char *lblock = large.c_str();
  small.move(large);
  EXPECT_EQ(lblock, small.c_str());
  EXPECT_FALSE(large);

  BString self("same");
  // Moving or assigning a string to itself must not release or empty the content that it is about
  // to read.
  self = static_cast<BString &&>(self);
  self = self;
  EXPECT_EQ("same", bytes(self));
}

TEST(BString, MovingAnInvalidStringInvalidates) {
  BString dst("has a block");
  BString none((const char *)nullptr);
  // The destination has a block that would be large enough, yet it must not end up as a valid
  // empty string: validity travels with the value.
  dst = static_cast<BString &&>(none);
  EXPECT_FALSE(dst);
}

TEST(BString, AssignmentReusesTheBlock) {
  BString s(std::string(40, 'x').c_str());
  const char *block = s.c_str();
  s = "tiny";
  EXPECT_EQ(block, s.c_str());
  s = BString("other");
  EXPECT_EQ(block, s.c_str());
  EXPECT_EQ("other", bytes(s));
  // Copying from inside its own block.
  s.copy(s.c_str() + 2, 3);
  // "her" starts at offset 2 of "other". Source bytes 2 to 4 and destination bytes 0 to 2 share
  // byte 2, so the copy has to cope with overlap and must not release the block first.
  EXPECT_EQ("her", bytes(s));
}

TEST(BString, ConcatenationForms) {
  BString s("x");
  // concat() returns 1 on success and 0 on failure. The overload decides the form: a char adds one
  // raw byte, while unsigned char and the other number types add decimal text.
  EXPECT_EQ(1, s.concat(BString("ab")));
  EXPECT_EQ(1, s.concat("cd"));
  EXPECT_EQ(1, s.concat("efgh", 2));
  EXPECT_EQ(1, s.concat('\0'));
  EXPECT_EQ(1, s.concat((unsigned char)255));
  EXPECT_EQ(1, s.concat(-12));
  EXPECT_EQ(1, s.concat(7u));
  EXPECT_EQ(1, s.concat(-3L));
  EXPECT_EQ(1, s.concat(4ul));
  EXPECT_EQ(1, s.concat(3.14159));
  EXPECT_EQ(1, s.concat(1.5f));
  // The 26 bytes are 7 letters, the NUL, then 3+3+1+2+1 bytes of integers and two 4-byte decimals.
  // The literal is split after \0 because the digits that follow would otherwise be read as part
  // of the octal escape.
  EXPECT_EQ(std::string("xabcdef\0" "255-127-343.141.50", 26), bytes(s));

  std::string before = bytes(s);
  // A null or invalid operand is a failure, whereas empty text or a zero count is a success that
  // adds nothing. In both cases the content stays as it was.
  EXPECT_EQ(0, s.concat(invalid_string()));
  EXPECT_EQ(0, s.concat((const char *)nullptr));
  EXPECT_EQ(0, s.concat((const char *)nullptr, 3));
  EXPECT_EQ(1, s.concat(""));
  EXPECT_EQ(1, s.concat("abc", 0));
  EXPECT_EQ(before, bytes(s));
}

TEST(BString, AppendingToItselfAndToAnInvalidString) {
  BString s(std::string("ab\0c", 4).c_str());
  s = make(std::string("ab\0c", 4));
  s.concat(s);
  EXPECT_EQ(std::string("ab\0cab\0c", 8), bytes(s));
  // Each pass doubles the length, from 8 through 16, 32 and 64 to 128. The block has to grow while
  // the argument is the very string being grown, so the source must be found again after a
  // reallocation.
  for (int i = 0; i < 4; i++) s.concat(s);
  EXPECT_EQ(128u, s.length());
  EXPECT_EQ(std::string("ab\0c", 4), bytes(s.substring(124, 128)));
  // Part of its own content, while the block must grow.
  BString t("0123456789abcde");
  // The 15 bytes fill the capacity exactly, so adding 10 forces a larger block while the source
  // pointer still points into the old one. Releasing the old block before copying would read freed
  // memory.
  t.concat(t.c_str() + 5, 10);
  EXPECT_EQ("0123456789abcde56789abcde", bytes(t));

  BString none((const char *)nullptr);
  // Appending to an invalid string starts a new valid one. A sum behaves differently: there the
  // invalid state persists through later operands.
  EXPECT_EQ(1, none.concat("now valid"));
  EXPECT_EQ("now valid", bytes(none));
}

TEST(BString, GrowthIsAmortisedAndKeepsTheBlockRule) {
  BString s;
  unsigned int changes = 0, last = s.getCapacity();
  for (int i = 0; i < 100000; i++) {
    s.concat((char)('a' + i % 26));
    if (s.getCapacity() != last) {
      changes++;
      last = s.getCapacity();
      // The low four bits are all set exactly when capacity plus one is a multiple of 16, so
      // growing in larger jumps must still respect the block rule.
      ASSERT_EQ(15u, last & 15u);
    }
  }
  EXPECT_EQ(100000u, s.length());
  // Growing by a fixed 16 bytes would take about 6250 changes for 100000 appends. Fewer than 40 is
  // possible only if the increment grows along with the string.
  EXPECT_LT(changes, 40u);
  // 99999 % 26 is 3, so the last byte is 'd'.
  EXPECT_EQ('a' + 99999 % 26, s[99999]);
}

TEST(BString, SizesBeyondTheLimitFailWithoutChange) {
  BString s("keep");
  // Adding one for the terminator wraps 0xffffffff to 0, and rounding 0xfffffff8 up to a multiple
  // of 16 wraps as well. The limit must be checked before such arithmetic, or a tiny block would
  // be taken for a huge request.
  EXPECT_EQ(0, s.reserve(0xffffffffu));
  EXPECT_EQ(0, s.changeBuffer(0xfffffff8u));
  EXPECT_EQ(0, s.concat("x", 0xffffffffu));  // never read: the size is refused first
  // The four bytes already present count too: together with max_length more bytes the total passes
  // the limit.
  EXPECT_EQ(0, s.concat("x", BString::max_length));
  EXPECT_EQ("keep", bytes(s));
  EXPECT_EQ(15u, s.getCapacity());
}

TEST(BString, ReplacementThatWouldOverflowChangesNothing) {
  // 65536 occurrences grown by 69999 bytes each wrap a 32-bit length.
  BString s(std::string(65536, 'X').c_str());
  BString with(std::string(70000, 'Y').c_str());
  // The true result is 65536 * 70000 = 4587520000 bytes, which wraps to 292552704 in 32 bits. That
  // looks like an acceptable size, so the product has to be checked before it is narrowed.
  s.replace(BString("X"), with);
  EXPECT_EQ(65536u, s.length());
  EXPECT_EQ('X', s[65535]);
  BString with2(std::string(40000, 'Y').c_str());
  // This result, 2621440000 bytes, still fits an unsigned 32-bit length but not a signed one. It
  // must be refused by the length limit, without any wrap to give it away.
  s.replace(BString("X"), with2);
  EXPECT_EQ(65536u, s.length());
}

TEST(BString, SumChains) {
  BString a("a");
  // Each + takes the form concat() has for that type, so 'c' is a byte, (unsigned char)6 is the
  // digit 6 and 2.5 becomes 2.50. The chain gathers in a temporary, which is why a is unchanged
  // afterwards.
  BString r = a + "b" + 'c' + 5 + (unsigned char)6 + 7u + 8L + 9ul + 2.5 + BString("!");
  EXPECT_EQ("abc56789" "2.50!", bytes(r));
  EXPECT_EQ("a", bytes(a));
  BString lit = "x" + a;
  EXPECT_EQ("xa", bytes(lit));

  // One failed operand spoils the whole chain. If "more" were appended as usual, the result would
  // be a valid string that silently lacks its middle part.
  BString bad = a + invalid_string() + "more";
  EXPECT_FALSE(bad);
  BString bad2 = a + (const char *)nullptr + 'c';
  EXPECT_FALSE(bad2);
  BString dst("old");
  dst = a + (const char *)nullptr;
  EXPECT_FALSE(dst);
  BString same = a + "";
  EXPECT_EQ("a", bytes(same));
  // The left operand is already invalid here, and the sum keeps that state even though "x" is good
  // text.
  dst = dst + "x";
  EXPECT_FALSE(dst);
}

// The operands are std::string so that rows can hold embedded NULs. Only the sign of the expected
// result is stored, since the size of a nonzero result is not what these rows test.
struct CompareCase {
  std::string a, b;
  int sign;
};

int sign(int v) { return (v > 0) - (v < 0); }

TEST(BString, ComparisonIsLexicographicByUnsignedBytes) {
  // A byte of 0x80 sorts above 'a' only when bytes are read as unsigned, 128 against 97. The rows
  // with a NUL show that the comparison runs on past it, and a string that is a prefix of another
  // sorts first.
  const CompareCase cases[] = {
      {"APPLE", "B", -1},
      {"B", "AB", 1},
      {"abc", "abc", 0},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"", "", 0},
      {"\x80", "a", 1},
      {"a\xE9", "a\x7F", 1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},
      {std::string("a\0", 2), "a", 1},
      {"Z", "a", -1},
  };
  // Checking both directions, the four ordering operators and equals() against one expected sign
  // keeps them from drifting apart.
  for (const CompareCase &c : cases) {
    BString a = make(c.a), b = make(c.b);
    EXPECT_EQ(c.sign, sign(a.compareTo(b))) << c.a << " vs " << c.b;
    EXPECT_EQ(-c.sign, sign(b.compareTo(a))) << c.b << " vs " << c.a;
    EXPECT_EQ(c.sign < 0, a < b);
    EXPECT_EQ(c.sign > 0, a > b);
    EXPECT_EQ(c.sign <= 0, a <= b);
    EXPECT_EQ(c.sign >= 0, a >= b);
    EXPECT_EQ(c.sign == 0, a.equals(b));
  }
  BString none = invalid_string();
  EXPECT_EQ(0, none.compareTo(BString("")));
  EXPECT_EQ(0, none.compareTo(invalid_string()));
  // An invalid string compares as an empty one. Against "q" the result is the first unmatched
  // byte, negative when the invalid string is on the left.
  EXPECT_EQ(-'q', none.compareTo(BString("q")));
  EXPECT_EQ('q', BString("q").compareTo(none));
}

TEST(BString, EqualityForms) {
  EXPECT_TRUE(BString("abc").equals("abc"));
  EXPECT_FALSE(BString("abc").equals("abd"));
  // A null pointer stands for empty text in this comparison, so it differs from "abc" but equals
  // "".
  EXPECT_FALSE(BString("abc").equals((const char *)nullptr));
  EXPECT_TRUE(BString("").equals((const char *)nullptr));
  EXPECT_TRUE(invalid_string().equals(""));
  EXPECT_TRUE(invalid_string().equals(BString("")));
  EXPECT_TRUE(make(std::string("a\0b", 3)).equals("a"));  // text comparison stops at the NUL
  EXPECT_TRUE(BString("HeLLo").equalsIgnoreCase(BString("hello")));
  EXPECT_FALSE(BString("hello").equalsIgnoreCase(BString("hell")));
  // Only ASCII letters are folded. The two strings are the UTF-8 forms of an upper and a lower
  // case letter outside ASCII, so their second bytes differ and they stay unequal.
  EXPECT_FALSE(BString("\xC3\x84").equalsIgnoreCase(BString("\xC3\xA4")));
  EXPECT_TRUE(BString("x") == "x");
  EXPECT_TRUE(BString("x") != BString("y"));
}

TEST(BString, PrefixAndSuffix) {
  BString s("hello world");
  EXPECT_TRUE(s.startsWith(BString("hello")));
  EXPECT_TRUE(s.startsWith(BString("")));
  EXPECT_FALSE(s.startsWith(BString("hello world!")));
  // An empty prefix matches everywhere, but an invalid one matches nowhere, although both have
  // length 0.
  EXPECT_FALSE(s.startsWith(invalid_string()));
  EXPECT_TRUE(s.startsWith(BString("world"), 6));
  // From offset 7 only 4 bytes remain, fewer than the 5 of "world", so the length check must
  // refuse before any byte past the end is compared.
  EXPECT_FALSE(s.startsWith(BString("world"), 7));
  // Offset 0xffffffff plus a prefix length of 1 wraps to 0, which would pass a check that simply
  // adds them. The offset has to be tested on its own or by subtraction.
  EXPECT_FALSE(s.startsWith(BString("d"), 0xffffffffu));
  // An offset equal to the length is still in range, but only an empty prefix can match there.
  EXPECT_TRUE(s.startsWith(BString(""), 11));
  EXPECT_TRUE(s.endsWith(BString("world")));
  EXPECT_FALSE(s.endsWith(BString("worl")));
  EXPECT_FALSE(BString("ld").endsWith(s));
  EXPECT_FALSE(invalid_string().endsWith(BString("")));
}

TEST(BString, OutOfRangeByteAccessStaysInside) {
  BString s("abc");
  EXPECT_EQ('c', s.charAt(2));
  EXPECT_EQ(0, s.charAt(3));
  EXPECT_EQ(0, s[100]);
  EXPECT_EQ(0, invalid_string().charAt(0));
  // A non-const index past the end yields a reference to a shared spare byte, so the caller can
  // write through it without touching the content. Each such access clears the byte first, so an
  // earlier write doesn't show up later.
  char &scratch = s[3];
  EXPECT_EQ(0, scratch);
  scratch = 'Z';
  EXPECT_EQ(0, s[4]);  // the shared scratch byte is reset
  EXPECT_EQ("abc", bytes(s));
  s[1] = 'X';
  s.setCharAt(9, 'Q');
  EXPECT_EQ("aXc", bytes(s));
  BString none = invalid_string();
  // The write lands in the spare byte and doesn't turn an invalid string into a valid one.
  none[0] = 'n';
  EXPECT_FALSE(none);
}

TEST(BString, GetBytes) {
  BString s("abcdef");
  unsigned char buf[4];
  // The size counts the terminator, so a 4-byte buffer takes three bytes of text.
  s.getBytes(buf, sizeof buf);
  EXPECT_STREQ("abc", (char *)buf);
  s.getBytes(buf, sizeof buf, 4);
  EXPECT_STREQ("ef", (char *)buf);
  // Starting at or past the end yields empty text, so the caller always finds a terminator as long
  // as the size isn't zero.
  s.getBytes(buf, sizeof buf, 6);
  EXPECT_STREQ("", (char *)buf);
  buf[0] = 'k';
  // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
  s.getBytes(buf, 0);
  EXPECT_EQ('k', buf[0]);
  s.getBytes(nullptr, 4);
}

TEST(BString, SearchingBytes) {
  // The bytes lie as a, b, NUL, c at offsets 0 to 3 and again at 4 to 7. Every result below is a
  // byte offset, and the NUL counts as an ordinary byte.
  BString s = make(std::string("ab\0cab\0c", 8));
  EXPECT_EQ(3, s.indexOf('c'));
  EXPECT_EQ(2, s.indexOf('\0'));
  EXPECT_EQ(7, s.indexOf('c', 4));
  EXPECT_EQ(-1, s.indexOf('c', 8));
  EXPECT_EQ(-1, BString("").indexOf('a'));
  EXPECT_EQ(1, s.indexOf(make(std::string("b\0c", 3))));
  EXPECT_EQ(5, s.indexOf(make(std::string("b\0c", 3)), 2));
  EXPECT_EQ(-1, s.indexOf(BString("zz")));
  // Even an empty pattern is not found in an empty string, because the start offset must be less
  // than the length.
  EXPECT_EQ(-1, BString("").indexOf(BString("")));
  EXPECT_EQ(7, s.lastIndexOf('c'));

  BString a("aaa");
  // The second argument is an exclusive upper end: 2 searches bytes 0 and 1, so the last match is
  // at 1. 0 leaves nothing to search, and a value above the length is refused, not clamped.
  EXPECT_EQ(1, a.lastIndexOf('a', 2));
  EXPECT_EQ(2, a.lastIndexOf('a', 3));
  EXPECT_EQ(-1, a.lastIndexOf('a', 4));
  EXPECT_EQ(-1, a.lastIndexOf('a', 0));
  EXPECT_EQ(-1, a.lastIndexOf('b'));
}

TEST(BString, LastIndexOfAString) {
  BString s("abcabcab");
  EXPECT_EQ(3, s.lastIndexOf(BString("abc")));
  EXPECT_EQ(6, s.lastIndexOf(BString("ab")));
  // "ab" occurs at 0, 3 and 6. A start of 5 rules out the one at 6. Unlike the byte form, this one
  // clamps a start beyond the end, so 1000 finds the last occurrence.
  EXPECT_EQ(3, s.lastIndexOf(BString("ab"), 5));
  EXPECT_EQ(0, s.lastIndexOf(BString("ab"), 2));
  EXPECT_EQ(6, s.lastIndexOf(BString("ab"), 1000));
  EXPECT_EQ(-1, s.lastIndexOf(BString("")));
  EXPECT_EQ(-1, BString("ab").lastIndexOf(BString("abc")));
  EXPECT_EQ(-1, BString("").lastIndexOf(BString("a")));
  // The search sees the text up to its first NUL only.
  BString n = make(std::string("ab\0ab", 5));
  EXPECT_EQ(0, n.lastIndexOf(BString("ab")));
}

// Shared by two tests: a and b are byte offsets for substring() and code point indexes for
// substringMB().
struct SubCase {
  unsigned int a, b;
  const char *expect;
};

TEST(BString, SubstringsClampAndSwap) {
  // The end is exclusive and the two ends may come in either order, so {5, 2} is taken as 2 to 5
  // and gives "cde". Ends past the length are clamped, and a range wholly outside gives a valid
  // empty string.
  const SubCase cases[] = {
      {5, 2, "cde"}, {2, 5, "cde"}, {10, 20, ""}, {2, 100, "cdefg"},
      {0, 7, "abcdefg"}, {7, 3, "defg"}, {3, 3, ""},
  };
  BString s("abcdefg");
  for (const SubCase &c : cases) {
    BString sub = s.substring(c.a, c.b);
    EXPECT_TRUE(sub);
    EXPECT_EQ(c.expect, bytes(sub)) << c.a << "," << c.b;
  }
  EXPECT_EQ("defg", bytes(s.substring(3)));
  // A substring of an invalid string comes back valid and empty, so invalidity is lost here,
  // unlike in a copy.
  BString from_none = invalid_string().substring(0, 4);
  EXPECT_TRUE(from_none);
  EXPECT_EQ(0u, from_none.length());
}

TEST(BString, CodePointSubstrings) {
  BString s("a\xC3\xA9" "b\xE2\x82\xAC");  // a, e acute, b, euro: 7 bytes
  // The code points start at bytes 0, 1, 3 and 4, so {1, 3} covers bytes 1 to 3. The literals are
  // split because a hex escape would swallow a following letter such as b.
  const SubCase cases[] = {
      {1, 3, "\xC3\xA9" "b"}, {3, 1, "\xC3\xA9" "b"}, {0, 4, "a\xC3\xA9" "b\xE2\x82\xAC"},
      {3, 99, "\xE2\x82\xAC"}, {4, 9, ""}, {0, 0, ""},
  };
  for (const SubCase &c : cases) {
    BString sub = s.substringMB(c.a, c.b);
    EXPECT_TRUE(sub);
    EXPECT_EQ(c.expect, bytes(sub)) << c.a << "," << c.b;
  }
  EXPECT_EQ('a', s.codepointAt(0));
  EXPECT_EQ(0xE9, s.codepointAt(1));
  EXPECT_EQ(0x20AC, s.codepointAt(3));
  EXPECT_EQ(0, s.codepointAt(4));
  EXPECT_EQ(0, invalid_string().codepointAt(0));
  EXPECT_TRUE(invalid_string().substringMB(0, 2));

  // A NUL byte is one code point; a cut-short sequence stays inside.
  BString n = make(std::string("ab\0cd", 5));
  EXPECT_EQ(std::string("b\0cd", 4), bytes(n.substringMB(1, 9)));
  EXPECT_EQ(std::string("\0c", 2), bytes(n.substringMB(2, 4)));
  EXPECT_EQ(0, n.codepointAt(2));
  EXPECT_EQ('c', n.codepointAt(3));
  EXPECT_EQ(0, n.codepointAt(5));
  BString cut("a\xF0");
  EXPECT_EQ("\xF0", bytes(cut.substringMB(1, 5)));
  // 0xF0 announces four bytes but the terminator follows at once. The substring keeps the raw byte
  // as it is, while decoding reports U+FFFD.
  EXPECT_EQ(0xFFFD, cut.codepointAt(1));
}

// Cutting in place gives what the copying forms give, for every pair of
// ends up to past the end, on strings in the string itself and in a block,
// with multi-byte sequences, a NUL and a cut-short sequence, and on an
// invalid string.
TEST(BString, CuttingInPlaceGivesTheSubstring) {
  const std::string texts[] = {"", "abc", std::string("ab\0cd", 5), "h\xC3\xA9llo w\xC3\xB6rld",
                               "abcdefghijklmnopqrstuvwxyz", "\xE6\x97\xA5\xE6\x9C\xAC\xF0",
                               "\xC3\xA9t\xC3\xA9 abcdefghijklmnop"};
  for (const std::string &t : texts) {
    // Both ends run to two past the byte length and b isn't tied to a, so swapped, equal and
    // out-of-range pairs all occur.
    for (unsigned int a = 0; a <= t.size() + 2; a++) {
      for (unsigned int b = 0; b <= t.size() + 2; b++) {
        BString s = make(t), m = make(t);
        s.cut(a, b);
        m.cutMB(a, b);
        EXPECT_TRUE(s && m);
        EXPECT_EQ(bytes(make(t).substring(a, b)), bytes(s)) << t << " " << a << "," << b;
        EXPECT_EQ(bytes(make(t).substringMB(a, b)), bytes(m)) << t << " " << a << "," << b;
        // Cutting shortens the content within its own storage, so the terminator has to be set
        // again at the new end.
        EXPECT_EQ(0, s.c_str()[s.length()]);
        EXPECT_EQ(0, m.c_str()[m.length()]);
      }
    }
  }
  BString none = invalid_string(), none_mb = invalid_string();
  none.cut(0, 3);
  none_mb.cutMB(1, 2);
  // Cutting an invalid string leaves it valid and empty, matching what the copying forms return
  // for it.
  EXPECT_TRUE(none && none_mb);
  EXPECT_EQ(0u, none.length() + none_mb.length());
}

// A string counted as plain ASCII remembers it; every change that can bring
// in other bytes must make it count again.  After each change the counts,
// substrings and code points equal those of a fresh copy of the bytes.
TEST(BString, CodePointsFollowEveryChange) {
  struct Change {
    const char *what;
    void (*apply)(BString &);
  };
  // The "kept" rows can't introduce a byte above 0x7F, so they check that a remembered ASCII state
  // remains right. In the setLength row, remove(3) shortens the string and setLength(5) then takes
  // in bytes beyond its end, so the content can't be assumed from what was counted before.
  const Change changes[] = {
      {"setCharAt", [](BString &s) { s.setCharAt(1, '\xC3'); }},
      {"index write", [](BString &s) { s[2] = '\xA9'; }},
      {"wbuffer", [](BString &s) { s.wbuffer()[0] = '\xE2'; }},
      {"setLength past old bytes", [](BString &s) { s.remove(3); s.setLength(5); }},
      {"concat text", [](BString &s) { s.concat("\xC3\xA9"); }},
      {"concat string", [](BString &s) { s.concat(BString("x\xC3\xA9")); }},
      {"concat long string", [](BString &s) { s.concat(BString("0123456789\xC3\xA9")); }},
      {"concat byte", [](BString &s) { s.concat('\xC3'); s.concat('\xA9'); }},
      {"sum", [](BString &s) { s = BStringSumHelper(s) + "\xE2\x82\xAC"; }},
      {"copy", [](BString &s) { s.copy("\xC3\xA9t\xC3\xA9", 6); }},
      {"assign string", [](BString &s) { s = BString("\xE6\x97\xA5"); }},
      {"assign text", [](BString &s) { s = "a\xC3\xA9"; }},
      {"move", [](BString &s) { BString t("\xC3\xA9\xC3\xA9"); s.move(t); }},
      {"move long", [](BString &s) { BString t("\xC3\xA9 0123456789abcdef"); s.move(t); }},
      {"replace byte", [](BString &s) { s.replace('a', '\xE9'); }},
      {"replace string", [](BString &s) { s.replace(BString("b"), BString("\xC3\xA9")); }},
      {"char constructor", [](BString &s) { s = BString('\xE9'); }},
      {"number", [](BString &s) { s.concat(12); }},
      {"kept: remove", [](BString &s) { s.remove(1, 2); }},
      {"kept: case", [](BString &s) { s.toUpperCase(); }},
      {"kept: cut", [](BString &s) { s.cutMB(1, 4); }},
  };
  // The 8-byte start fits the smallest capacity and the 36-byte one doesn't, so each change runs
  // on both storage sizes.
  const char *starts[] = {"abcdefgh", "abcdefghijklmnopqrstuvwxyz0123456789"};
  for (const char *start : starts) {
    for (const Change &c : changes) {
      BString s(start);
      // This call has to come before the change: it is what makes the string remember that it is
      // ASCII. Without it a change that forgot to clear that state would go unnoticed.
      ASSERT_EQ(strlen(start), s.codepointCount());  // now known to be ASCII
      c.apply(s);
      BString fresh = make(bytes(s));
      EXPECT_EQ(fresh.codepointCount(), s.codepointCount()) << c.what;
      for (unsigned int a = 0; a < 6; a++) {
        EXPECT_EQ(fresh.codepointAt(a), s.codepointAt(a)) << c.what << " " << a;
        for (unsigned int b = a; b < 8; b++) {
          EXPECT_EQ(bytes(fresh.substringMB(a, b)), bytes(s.substringMB(a, b))) << c.what;
          // These start as copies, so they also take over what the source remembers about its
          // bytes.
          BString cut = s, fresh_cut = fresh;
          cut.cutMB(a, b);
          fresh_cut.cutMB(a, b);
          EXPECT_EQ(bytes(fresh_cut), bytes(cut)) << c.what;
          EXPECT_EQ(fresh_cut.codepointCount(), cut.codepointCount()) << c.what;
        }
      }
    }
  }
}

struct ReplaceCase {
  std::string text, find, with, expect;
};

TEST(BString, ReplacingStrings) {
  const ReplaceCase cases[] = {
      {"aXbX", "X", "YY", "aYYbYY"},
      {"aXXb", "XX", "", "ab"},
      {"aXbXc", "X", "Z", "aZbZc"},
      {"XaX", "X", "long", "longalong"},
      {"aab", "ab", "bbb", "abbb"},       // a replacement never joins into a new match
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "xyz", "xyza"},        // occurrences are taken from the left
      {"abcabc", "abc", "abc", "abcabc"},
      {"none", "x", "yy", "none"},
      {"aa", "a", "aa", "aaaa"},
      {std::string("aX\0X", 4), "X", "YY", std::string("aYY\0X", 5)},  // stops at the NUL
      {std::string("aXX\0XX", 6), "XX", "", std::string("a\0XX", 4)},
  };
  for (const ReplaceCase &c : cases) {
    BString s = make(c.text);
    s.replace(make(c.find), make(c.with));
    EXPECT_EQ(c.expect, bytes(s)) << c.text << " / " << c.find << " -> " << c.with;
    EXPECT_EQ(0, s.c_str()[s.length()]);
  }
  BString empty("");
  empty.replace(BString("a"), BString("b"));
  EXPECT_EQ("", bytes(empty));
  BString s("abc");
  // An empty search text matches nothing here; otherwise the search could never advance.
  s.replace(BString(""), BString("z"));
  EXPECT_EQ("abc", bytes(s));
  // The search text is the string being rewritten, and two lines on the replacement is. Both must
  // be read in full before the content changes: the o in "whole" becomes "whole", giving
  // "whwholele".
  s.replace(s, BString("whole"));
  EXPECT_EQ("whole", bytes(s));
  s.replace(BString("o"), s);
  EXPECT_EQ("whwholele", bytes(s));
  BString b("a.b.c");
  b.replace('.', '/');
  EXPECT_EQ("a/b/c", bytes(b));
}

TEST(BString, RemoveCaseAndTrim) {
  BString s("abcdef");
  s.remove(2, 2);
  EXPECT_EQ("abef", bytes(s));
  // A count beyond the end removes just what is there. An index beyond the end or a count of 0
  // removes nothing, and with no count everything from the index on goes.
  s.remove(3, 100);
  EXPECT_EQ("abe", bytes(s));
  s.remove(5, 1);
  s.remove(1, 0);
  EXPECT_EQ("abe", bytes(s));
  s.remove(1);
  EXPECT_EQ("a", bytes(s));
  s.remove(7);
  EXPECT_EQ("a", bytes(s));

  // The middle bytes are two letters outside ASCII in UTF-8. Both case functions must leave them
  // alone, since changing single bytes would break the sequences.
  BString c("MiXeD \xC3\x84\xC3\xA4 123");
  c.toUpperCase();
  EXPECT_EQ("MIXED \xC3\x84\xC3\xA4 123", bytes(c));
  c.toLowerCase();
  EXPECT_EQ("mixed \xC3\x84\xC3\xA4 123", bytes(c));

  struct {
    const char *in, *out;
  } trims[] = {{"  a b \t\n", "a b"}, {"\r\v\f", ""}, {"x", "x"}, {" x", "x"}, {"", ""}};
  for (auto &t : trims) {
    BString v(t.in);
    v.trim();
    EXPECT_EQ(t.out, bytes(v)) << t.in;
  }
  BString none = invalid_string();
  // None of these edits has content to work on, and none may allocate a block, so the string stays
  // invalid.
  none.trim();
  none.toUpperCase();
  none.remove(0, 1);
  none.replace('a', 'b');
  EXPECT_FALSE(none);
}

TEST(BString, NumericConversion) {
  // Leading blanks are skipped and parsing stops at the first byte that doesn't fit, so the
  // trailing letters are ignored. Text without a number and an invalid string both give 0.
  EXPECT_EQ(-42L, BString("  -42xyz").toInt());
  EXPECT_EQ(0L, BString("abc").toInt());
  EXPECT_EQ(0L, invalid_string().toInt());
  EXPECT_FLOAT_EQ(0.1f, BString("0.1").toFloat());
  EXPECT_FLOAT_EQ(-2.5e3f, BString(" -2.5e3").toFloat());
  EXPECT_EQ(0.0f, invalid_string().toFloat());
}

TEST(BString, SetLengthAfterWritingTheBlock) {
  BString s;
  ASSERT_TRUE(s.reserve(20));
  EXPECT_EQ(31u, s.getCapacity());
  // Writing through wbuffer() doesn't move the length, so setLength() must follow before the bytes
  // count as content. Reserving first matters, as the write itself checks no bounds.
  memset(s.wbuffer(), '*', 20);
  s.setLength(20);
  EXPECT_EQ(std::string(20, '*'), bytes(s));
  // The length is clamped to the capacity of 31, which keeps the terminator at index 31, the last
  // byte of the 32-byte block.
  s.setLength(1000);
  EXPECT_EQ(31u, s.length());
  EXPECT_EQ(0, s.c_str()[31]);
}

}  // namespace
