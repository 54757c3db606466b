// UTF-8 counting, coding, validity, case and search functions.
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A heap copy sized exactly to the text and its NUL, so that AddressSanitizer
// sees any read past the terminator.
struct Exact {
  std::vector<char> v;
  // The extra byte takes the terminator from c_str(), so it is the last element of the vector and
  // the next address is outside the allocation.
  explicit Exact(const std::string &s) : v(s.size() + 1) { memcpy(v.data(), s.c_str(), v.size()); }
  char *p() { return v.data(); }
};

struct LenCase {
  const char *text;
  size_t codepoints;
};

TEST(Utf8, CountsCodePointsByTheLeadByte) {
  // The lead byte alone decides how far to step. In "\xF0" "abcd" it claims a, b and c, leaving d
  // as the second code point.
  const LenCase cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3\xA9" "b\xE2\x82\xAC", 4},
      {"\xF0\x9D\x84\x9E", 1},
      {"\x80\x80", 2},          // stray continuation bytes count one each
      {"\xE2", 1},              // cut short by the NUL
      {"\xF0" "a", 1},          // a 4-byte lead swallows what follows, up to the NUL
      {"\xF0" "abcd", 2},
      {"\xFF\xFE", 2},
  };
  for (const LenCase &c : cases) {
    Exact e(c.text);
    EXPECT_EQ(c.codepoints, utf8len(e.p())) << c.text;
  }
}

TEST(Utf8, CountedFormsStopAtN) {
  // n counts bytes, and a code point counts if it starts before n. The euro sign starts at byte 1,
  // so limits of 2 and 4 both give two.
  EXPECT_EQ(2u, utf8nlen("a\xE2\x82\xAC" "b", 2));
  EXPECT_EQ(2u, utf8nlen("a\xE2\x82\xAC" "b", 4));
  EXPECT_EQ(3u, utf8nlen("a\xE2\x82\xAC" "b", 100));
  EXPECT_EQ(0u, utf8nlen("abc", 0));
  // utf8size() includes the terminator; the lazy forms leave it out.
  EXPECT_EQ(4u, utf8size("abc"));
  EXPECT_EQ(3u, utf8size_lazy("abc"));
  EXPECT_EQ(2u, utf8nsize_lazy("abc", 2));
  EXPECT_EQ(3u, utf8nsize_lazy("abc", 9));
}

struct CodeCase {
  const char *bytes;
  int32_t cp;
  size_t size;
};

TEST(Utf8, EncodesAndDecodesEachLength) {
  // The rows sit on both sides of each change in encoded length: 0x7F and 0x80, 0x7FF and 0x800,
  // 0xFFFF and 0x10000.
  const CodeCase cases[] = {
      {"A", 0x41, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},
      {"\xC3\xA9", 0xE9, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x80\x81\x80", 0x100040, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
  };
  for (const CodeCase &c : cases) {
    char buf[4];
    EXPECT_EQ(c.size, utf8codepointsize(c.cp));
    // Encoding returns the position after the last byte written, so calls can be chained. With one
    // byte too little room it returns null instead of writing part of a sequence.
    EXPECT_EQ(buf + c.size, utf8catcodepoint(buf, c.cp, sizeof buf));
    EXPECT_EQ(0, memcmp(buf, c.bytes, c.size)) << std::hex << c.cp;
    EXPECT_EQ(nullptr, utf8catcodepoint(buf, c.cp, c.size - 1));

    int32_t out = -1;
    EXPECT_EQ(c.bytes + c.size, utf8codepoint(c.bytes, &out));
    EXPECT_EQ(c.cp, out);
    EXPECT_EQ(c.size, utf8codepointcalcsize(c.bytes));
  }
}

TEST(Utf8, EveryCodePointRoundTrips) {
  // Starts at 1 because code point 0 is the terminator. The zeroed fifth byte ends the text after
  // the longest encoding, which utf8valid() relies on.
  for (int32_t cp = 1; cp <= 0x10FFFF; cp++) {
    char buf[5] = {0};
    char *end = utf8catcodepoint(buf, cp, 4);
    ASSERT_NE(nullptr, end);
    int32_t out;
    ASSERT_EQ(end, utf8codepoint(buf, &out));
    ASSERT_EQ(cp, out);
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    // Surrogates can be encoded and decoded here without complaint; only utf8valid() rejects them.
    // A caller who needs well-formed text has to ask for the check.
    ASSERT_EQ(surrogate, utf8valid(buf) != nullptr) << std::hex << cp;
  }
}

TEST(Utf8, MalformedInputNeverReadsPastTheNul) {
  const char *texts[] = {"\xE2", "\xE2\x82", "\xF0", "\xF0\x9D\x84", "a\xC3", "\xC3"};
  for (const char *t : texts) {
    Exact e(t);
    const char *p = e.p();
    int32_t cp;
    while (*p) p = utf8codepoint(p, &cp);
    // Stepping must land exactly on the terminator. A step by the announced length would jump over
    // it, and the loop would go on into foreign memory.
    EXPECT_EQ(e.p() + strlen(t), p) << t;
    EXPECT_NE(nullptr, utf8valid(e.p()));
    utf8lwr(e.p());
    utf8upr(e.p());
    EXPECT_EQ(0, utf8casecmp(e.p(), e.p()));
  }
  int32_t cp = 0;
  // The comma expression makes the decoding run before cp is read, and the extra parentheses keep
  // the macro from taking the comma as an argument separator.
  EXPECT_EQ(0xFFFD, (utf8codepoint("\xE2\x82", &cp), cp));
  EXPECT_EQ(1u, utf8codepointcalcsize("\xE2"));
  EXPECT_EQ(1u, utf8codepointcalcsize(""));
  const char *nul = "";
  // Decoding the terminator itself moves past it, so a loop has to test for the NUL before each
  // call, as the one above does.
  EXPECT_EQ(nul + 1, utf8codepoint(nul, &cp));
  EXPECT_EQ(0, cp);
}

TEST(Utf8, StepsBackwardOverContinuationBytes) {
  const char *s = "a\xE2\x82\xAC" "b";
  int32_t cp;
  // The call decodes the code point at the given position and returns the start of the one before.
  // From b at byte 4 it steps over two continuation bytes to the lead byte at 1.
  EXPECT_EQ(s + 1, utf8rcodepoint(s + 4, &cp));
  EXPECT_EQ('b', cp);
  EXPECT_EQ(s, utf8rcodepoint(s + 1, &cp));
  EXPECT_EQ(0x20AC, cp);
}

struct ValidCase {
  const char *text;
  // The offset is that of the lead byte of the bad sequence, not of the byte that breaks it: in
  // "ok\xE2\x82" that is 2.
  long bad_at;  // -1 when valid
};

TEST(Utf8, ValidityRejectsOverlongSurrogateAndOutOfRange) {
  const ValidCase cases[] = {
      {"", -1},
      {"plain", -1},
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", -1},
      {"ab\xC0\x80", 2},          // overlong NUL
      {"\xE0\x80\xAF", 0},        // overlong slash
      {"x\xED\xA0\x80", 1},       // surrogate
      {"\xF4\x90\x80\x80", 0},    // above U+10FFFF
      {"ok\xE2\x82", 2},          // cut short
      {"\x80", 0},
      {"a\xC3" "b", 1},           // lead without continuation
      {"\xF8\x88\x80\x80\x80", 0},
  };
  for (const ValidCase &c : cases) {
    Exact e(c.text);
    char *bad = utf8valid(e.p());
    if (c.bad_at < 0)
      EXPECT_EQ(nullptr, bad) << c.text;
    else
      EXPECT_EQ(e.p() + c.bad_at, bad) << c.text;
  }
  // A sequence cut by n counts as cut short.
  EXPECT_EQ(nullptr, utf8nvalid("a\xE2\x82\xAC", 4));
  const char *t = "a\xE2\x82\xAC";
  // Three bytes end inside the euro sign, so its start at t + 1 is reported, although the full
  // text is valid.
  EXPECT_EQ(t + 1, utf8nvalid(t, 3));
}

TEST(Utf8, MakeValidReplacesEachBadRun) {
  char text[] = "a\xC3\xA9\xFF\x80\x80" "b\xE2\x82" "c";
  // The bad byte and the stray continuation bytes after it collapse into a single mark, so the
  // text can shrink but never grow. That is what allows the work to be done in place.
  EXPECT_EQ(0, utf8makevalid(text, '?'));
  EXPECT_STREQ("a\xC3\xA9?b?c", text);
  char other[] = "x";
  // The replacement must be a single byte: the euro sign needs three and could outgrow the run it
  // replaces. Zero is refused too, as it would end the text early.
  EXPECT_EQ(-1, utf8makevalid(other, 0x20AC));
  EXPECT_EQ(-1, utf8makevalid(other, 0));
}

struct CaseCase {
  int32_t upper, lower;
};

TEST(Utf8, CaseMappingOfCommonScripts) {
  const CaseCase cases[] = {
      {'A', 'a'},       {'Z', 'z'},       {0xC0, 0xE0},     {0xDE, 0xFE},
      {0x178, 0xFF},    {0x100, 0x101},   {0x139, 0x13A},   {0x17D, 0x17E},
      {0x391, 0x3B1},   {0x3A3, 0x3C3},   {0x386, 0x3AC},   {0x38F, 0x3CE},
      {0x410, 0x430},   {0x42F, 0x44F},   {0x401, 0x451},   {0x462, 0x463},
      {0x531, 0x561},   {0x1E00, 0x1E01}, {0x1EA0, 0x1EA1}, {0xFF21, 0xFF41},
      {0x10400, 0x10428},
  };
  for (const CaseCase &c : cases) {
    EXPECT_EQ(c.lower, utf8lwrcodepoint(c.upper)) << std::hex << c.upper;
    EXPECT_EQ(c.upper, utf8uprcodepoint(c.lower)) << std::hex << c.lower;
    EXPECT_TRUE(utf8isupper(c.upper));
    EXPECT_TRUE(utf8islower(c.lower));
    EXPECT_FALSE(utf8islower(c.upper));
    EXPECT_FALSE(utf8isupper(c.lower));
  }
  // A one-way mapping: final sigma goes up to 0x3A3, but that comes down to 0x3C3. The inverse
  // test below has to exempt it.
  EXPECT_EQ(0x3A3, utf8uprcodepoint(0x3C2));  // final sigma
  // 0xD7 and 0xF7 lie within the two Latin-1 letter ranges, 0x20 apart like real case pairs, so a
  // mapping by range alone would wrongly convert them.
  const int32_t caseless[] = {'1', ' ', 0xD7, 0xF7, 0xDF, 0x20AC, 0x4E00, 0};
  for (int32_t cp : caseless) {
    EXPECT_EQ(cp, utf8lwrcodepoint(cp));
    EXPECT_EQ(cp, utf8uprcodepoint(cp));
  }
}

TEST(Utf8, CaseTablesAreInverseOfEachOther) {
  for (int32_t cp = 0; cp < 0x20000; cp++) {
    int32_t l = utf8lwrcodepoint(cp), u = utf8uprcodepoint(cp);
    if (l != cp) {
      ASSERT_EQ(cp, utf8uprcodepoint(l)) << std::hex << cp;
    }
    if (u != cp && cp != 0x3C2) {
      ASSERT_EQ(cp, utf8lwrcodepoint(u)) << std::hex << cp;
    }
    // No code point may change in both directions, otherwise it would count as upper and lower
    // case at once.
    ASSERT_FALSE(l != cp && u != cp) << std::hex << cp;
  }
}

TEST(Utf8, InPlaceCaseKeepsLengthAndBadBytes) {
  char text[] = "Gr\xC3\xBC\xC3\x9F" "e \xC3\x80\xD0\x94\xCE\xA3 \xFF" "x";
  utf8upr(text);
  // Case changes here replace a sequence by one of equal length, so nothing moves. The letter 0xDF
  // has no partner in the tables and the lone 0xFF is no code point, so both pass through.
  EXPECT_STREQ("GR\xC3\x9C\xC3\x9F" "E \xC3\x80\xD0\x94\xCE\xA3 \xFF" "X", text);
  utf8lwr(text);
  EXPECT_STREQ("gr\xC3\xBC\xC3\x9F" "e \xC3\xA0\xD0\xB4\xCF\x83 \xFF" "x", text);
}

struct CmpCase {
  const char *a, *b;
  int sign;
};

static int sign(int v) { return (v > 0) - (v < 0); }

TEST(Utf8, CaseBlindComparison) {
  const CmpCase cases[] = {
      {"abc", "ABC", 0},
      {"\xC3\x84\xC3\x96", "\xC3\xA4\xC3\xB6", 0},
      {"\xD0\x94\xD0\xB0", "\xD0\xB4\xD0\x90", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"ab", "abc", -1},
      {"abc", "AB", 1},
      {"", "", 0},
      {"\xE2", "\xE3", -1},   // different bad bytes never compare equal
      {"\xE2" "a", "\xE2" "A", 0},
  };
  for (const CmpCase &c : cases) {
    // Swapping the operands must flip the sign, which catches a comparison that folds only one
    // side.
    EXPECT_EQ(c.sign, sign(utf8casecmp(c.a, c.b))) << c.a << " / " << c.b;
    EXPECT_EQ(-c.sign, sign(utf8casecmp(c.b, c.a))) << c.b << " / " << c.a;
  }
  EXPECT_EQ(0, utf8ncasecmp("abcX", "ABCy", 3));
  EXPECT_NE(0, utf8ncasecmp("abcX", "ABCy", 4));
  // The limit counts bytes: 3 covers the letter and the whole two-byte sequence after it.
  EXPECT_EQ(0, utf8ncasecmp("a\xC3\x84", "A\xC3\xA4", 3));
  EXPECT_EQ(0, utf8ncasecmp("x", "y", 0));
  EXPECT_EQ(1, sign(utf8cmp("\x80", "a")));
  EXPECT_EQ(-1, sign(utf8ncmp("ab", "ac", 2)));
  EXPECT_EQ(0, utf8ncmp("ab", "ac", 1));
}

TEST(Utf8, CopyingNeverSplitsACodePoint) {
  char dst[8];
  memset(dst, 'x', sizeof dst);
  // Only two of the euro sign's three bytes would fit, so it is left out entirely and the rest of
  // the 3 bytes is filled with zeros. Byte 3 lies beyond n and stays as it was.
  utf8ncpy(dst, "a\xE2\x82\xAC", 3);
  EXPECT_EQ('a', dst[0]);
  EXPECT_EQ(0, dst[1]);
  EXPECT_EQ(0, dst[2]);
  EXPECT_EQ('x', dst[3]);
  utf8ncpy(dst, "a\xE2\x82\xAC", 8);
  EXPECT_STREQ("a\xE2\x82\xAC", dst);

  char cat[16] = "ab";
  // The limit applies to the bytes appended, not to the total. Three bytes hold one two-byte
  // letter; half of the second is not added.
  utf8ncat(cat, "\xC3\xA9\xC3\xA9", 3);
  EXPECT_STREQ("ab\xC3\xA9", cat);
  utf8cat(cat, "!");
  EXPECT_STREQ("ab\xC3\xA9!", cat);
  utf8cpy(cat, "new");
  EXPECT_STREQ("new", cat);
}

// The user pointer carries a running total across calls. The memory comes from malloc(), so the
// tests can release it with free().
static char *counting_allocator(char *user, size_t size) {
  (*(size_t *)user) += size;
  return (char *)malloc(size);
}

TEST(Utf8, Duplicates) {
  char *d = utf8dup("\xE2\x82\xAC");
  EXPECT_STREQ("\xE2\x82\xAC", d);
  free(d);
  d = utf8ndup("abcdef", 3);
  EXPECT_STREQ("abc", d);
  free(d);
  size_t asked = 0;
  d = utf8dup_ex("hello", counting_allocator, (char *)&asked);
  EXPECT_STREQ("hello", d);
  EXPECT_EQ(6u, asked);
  free(d);
  d = utf8ndup_ex("hello", 2, counting_allocator, (char *)&asked);
  EXPECT_STREQ("he", d);
  // The total includes the 6 bytes asked for before; this copy needs 2 bytes and a terminator, so
  // 9.
  EXPECT_EQ(9u, asked);
  free(d);
}

TEST(Utf8, Searching) {
  // The code points start at bytes 0, 1, 4, 5 and 8, which gives the pointer offsets expected
  // below.
  const char *s = "a\xE2\x82\xAC" "b\xE2\x82\xAC" "c";
  EXPECT_EQ(s + 1, utf8chr(s, 0x20AC));
  EXPECT_EQ(s + 5, utf8rchr(s, 0x20AC));
  EXPECT_EQ(nullptr, utf8chr(s, 'z'));
  EXPECT_EQ(nullptr, utf8rchr(s, 'z'));
  // Searching for 0 finds the terminator, as strchr() does, so the result is not null.
  EXPECT_EQ(s + strlen(s), utf8chr(s, 0));
  EXPECT_EQ(s + 4, utf8str(s, "b"));
  EXPECT_EQ(s, utf8str(s, ""));

  const char *t = "Stra\xC3\x9F" "e \xC3\x84PFEL";
  // The match is at byte 8, since the two-byte letter in the first word shifts what follows.
  // Folding reaches beyond ASCII here, unlike in BString's equalsIgnoreCase().
  EXPECT_EQ(t + 8, utf8casestr(t, "\xC3\xA4pfel"));
  EXPECT_EQ(t, utf8casestr(t, ""));
  EXPECT_EQ(nullptr, utf8casestr(t, "\xC3\xA4pfelx"));

  EXPECT_EQ(s + 1, utf8pbrk(s, "\xE2\x82\xAC" "c"));
  EXPECT_EQ(nullptr, utf8pbrk(s, "xyz"));
  // The span functions count code points, not bytes: a and the euro sign are 2, though they take 4
  // bytes. With no match, utf8cspn() gives the count for the whole text, 5.
  EXPECT_EQ(2u, utf8spn(s, "a\xE2\x82\xAC"));
  EXPECT_EQ(1u, utf8cspn(s, "\xE2\x82\xAC"));
  EXPECT_EQ(5u, utf8cspn(s, "z"));
}

}  // namespace
